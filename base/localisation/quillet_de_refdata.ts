<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>uReferenceDatabases</name>
    <message>
        <source>The reference database &quot;%1&quot; is missing. Reinstall the program or run the update manager to restore it.</source>
        <translation>Die Referenzdatenbank &quot;%1&quot; fehlt. Installieren Sie das Programm neu oder starten Sie die Updateverwaltung, um sie wiederherzustellen.</translation>
    </message>
    <message>
        <source>The reference database &quot;%1&quot; is missing (%2). Reinstall the program or run the update manager to restore it.</source>
        <translation>Die Referenzdatenbank &quot;%1&quot; fehlt (%2). Installieren Sie das Programm neu oder starten Sie die Updateverwaltung, um sie wiederherzustellen.</translation>
    </message>
    <message>
        <source>The reference database &quot;%1&quot; cannot be read (%2). Delete it and start the program again to restore the delivered one.</source>
        <translation>Die Referenzdatenbank &quot;%1&quot; kann nicht gelesen werden (%2). Löschen Sie sie und starten Sie das Programm erneut, um die mitgelieferte wiederherzustellen.</translation>
    </message>
    <message>
        <source>The reference database &quot;%1&quot; holds database triggers (%2), code that would run when it is opened, and is not opened. Delete it and start the program again to restore the delivered one.</source>
        <translation>Die Referenzdatenbank &quot;%1&quot; enthält Datenbank-Trigger (%2), also Code, der beim Öffnen liefe, und wird nicht geöffnet. Löschen Sie sie und starten Sie das Programm erneut, um die mitgelieferte wiederherzustellen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no reference database of the program.</source>
        <translation>&quot;%1&quot; ist keine Referenzdatenbank des Programms.</translation>
    </message>
    <message>
        <source>The file is no readable reference database: %1</source>
        <translation>Die Datei ist keine lesbare Referenzdatenbank: %1</translation>
    </message>
    <message>
        <source>It holds code (%1); a reference database holds data only.</source>
        <translation>Sie enthält Code (%1); eine Referenzdatenbank enthält nur Daten.</translation>
    </message>
    <message>
        <source>Its table %1 is a view or an external table.</source>
        <translation>Ihre Tabelle %1 ist eine Sicht oder eine externe Tabelle.</translation>
    </message>
    <message>
        <source>It holds the table %1, which does not belong to it.</source>
        <translation>Sie enthält die Tabelle %1, die nicht zu ihr gehört.</translation>
    </message>
    <message>
        <source>Its table %1 is missing.</source>
        <translation>Ihre Tabelle %1 fehlt.</translation>
    </message>
    <message>
        <source>The columns of its table %1 are %2 instead of %3.</source>
        <translation>Die Spalten ihrer Tabelle %1 sind %2 statt %3.</translation>
    </message>
</context>
</TS>
