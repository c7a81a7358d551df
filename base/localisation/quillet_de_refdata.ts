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
</context>
</TS>
