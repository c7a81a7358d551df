<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>TResultViewModel</name>
        <message>
            <source>embedded data, not requested</source>
            <translation>eingebettete Daten, nicht abgefragt</translation>
        </message>
        <message>
            <source>faulty link, not requested</source>
            <translation>fehlerhafter Link, nicht abgefragt</translation>
        </message>
        <message>
            <source>blocked by robots.txt</source>
            <translation>durch robots.txt gesperrt</translation>
        </message>
        <message>
            <source>no answer</source>
            <translation>keine Antwort</translation>
        </message>
        <message>
            <source>no answer: %1</source>
            <translation>keine Antwort: %1</translation>
        </message>
    </context>
    <context>
        <name>TfrmQuillet</name>
        <message>
            <source>No entry of the result URL list matches the filter.</source>
            <translation>Kein Eintrag der URL-Ergebnisliste passt zum Filter.</translation>
        </message>
        <message numerus="yes">
            <source>%n row(s) written to &quot;%1&quot;.</source>
            <translation>
                <numerusform>%n Zeile in „%1“ geschrieben.</numerusform>
                <numerusform>%n Zeilen in „%1“ geschrieben.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>TfrmSourceCodeEditor</name>
        <message>
            <source>The file &quot;%1&quot; cannot be written: %2</source>
            <translation>Die Datei „%1“ kann nicht geschrieben werden: %2</translation>
        </message>
    </context>
    <context>
        <name>TfrmExtendedDomainData</name>
        <message>
            <source>not available: %1</source>
            <translation>nicht verfügbar: %1</translation>
        </message>
    </context>
</TS>
