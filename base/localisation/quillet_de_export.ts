<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TfrmQuillet</name>
    <message>
        <source>Export list ...</source>
        <translation>Liste exportieren ...</translation>
    </message>
    <message>
        <source>Saves the list of URLs or of links as a CSV or JSON Lines file.</source>
        <translation>Speichert die Liste der URLs oder der Links als CSV- oder JSON-Lines-Datei.</translation>
    </message>
    <message>
        <source>Export list</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <source>Exporting the list ...</source>
        <translation>Die Liste wird exportiert ...</translation>
    </message>
    <message>
        <source>URL list, CSV</source>
        <translation>URL-Liste, CSV</translation>
    </message>
    <message>
        <source>URL list, JSON Lines</source>
        <translation>URL-Liste, JSON Lines</translation>
    </message>
    <message>
        <source>Link list, CSV</source>
        <translation>Linkliste, CSV</translation>
    </message>
    <message>
        <source>Link list, JSON Lines</source>
        <translation>Linkliste, JSON Lines</translation>
    </message>
</context>
<context>
    <name>uResultListExport</name>
    <message>
        <source>The file type of &quot;%1&quot; is not known: the name must end in .csv or .jsonl.</source>
        <translation>Der Dateityp von &quot;%1&quot; ist unbekannt: der Name muss auf .csv oder .jsonl enden.</translation>
    </message>
    <message>
        <source>The export would overwrite the result database &quot;%1&quot;.</source>
        <translation>Der Export würde die Analysedatenbank &quot;%1&quot; überschreiben.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be written: %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The export was cancelled.</source>
        <translation>Der Export wurde abgebrochen.</translation>
    </message>
</context>
</TS>
