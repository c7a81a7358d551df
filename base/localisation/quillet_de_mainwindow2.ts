<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>TResultFilterBar</name>
        <message>
            <source>Filter:</source>
            <translation>Filter:</translation>
        </message>
        <message>
            <source>All status codes</source>
            <translation>Alle Statuscodes</translation>
        </message>
        <message>
            <source>2xx success</source>
            <translation>2xx Erfolg</translation>
        </message>
        <message>
            <source>3xx redirect</source>
            <translation>3xx Weiterleitung</translation>
        </message>
        <message>
            <source>4xx client error</source>
            <translation>4xx Client-Fehler</translation>
        </message>
        <message>
            <source>5xx server error</source>
            <translation>5xx Server-Fehler</translation>
        </message>
        <message>
            <source>No answer</source>
            <translation>Keine Antwort</translation>
        </message>
        <message>
            <source>URL or text in a shown column</source>
            <translation>URL oder Text in einer angezeigten Spalte</translation>
        </message>
        <message>
            <source>%1 of %2 URLs shown</source>
            <translation>%1 von %2 URLs angezeigt</translation>
        </message>
    </context>
    <context>
        <name>TResultViewModel</name>
        <message>
            <source>No answer: the host was not found, the connection was refused or it timed out.</source>
            <translation>Keine Antwort: Der Host wurde nicht gefunden, die Verbindung wurde abgelehnt oder die Zeit ist abgelaufen.</translation>
        </message>
        <message>
            <source>The answer broke off after its status: the server closed early, was too slow or took too long.</source>
            <translation>Die Antwort brach nach ihrem Status ab: Der Server hat zu früh geschlossen, war zu langsam oder hat zu lange gebraucht.</translation>
        </message>
    </context>
    <context>
        <name>TfrmQuillet</name>
        <message>
            <source>Reading the column values ...</source>
            <translation>Spaltenwerte werden gelesen ...</translation>
        </message>
        <message>
            <source>The column values could not be read: %1</source>
            <translation>Die Spaltenwerte konnten nicht gelesen werden: %1</translation>
        </message>
    </context>
    <context>
        <name>uGlobalUIRoutines</name>
        <message>
            <source>The address could not be opened on this desktop. You can open it yourself:</source>
            <translation>Die Adresse konnte auf diesem Desktop nicht geöffnet werden. Sie können sie selbst öffnen:</translation>
        </message>
    </context>
    <context>
        <name>uResultDatabaseCheck</name>
        <message>
            <source>The file holds no analysis of a website.</source>
            <translation>Die Datei enthält keine Analyse einer Website.</translation>
        </message>
        <message>
            <source>The file does not exist.</source>
            <translation>Die Datei existiert nicht.</translation>
        </message>
        <message>
            <source>The name is not that of a file.</source>
            <translation>Der Name ist nicht der einer Datei.</translation>
        </message>
        <message>
            <source>The file may not be read (no permission).</source>
            <translation>Die Datei darf nicht gelesen werden (keine Berechtigung).</translation>
        </message>
        <message>
            <source>The file is damaged or is not a result database.</source>
            <translation>Die Datei ist beschädigt oder keine Analysedatenbank.</translation>
        </message>
        <message>
            <source>The result database &quot;%1&quot; cannot be read: %2</source>
            <translation>Die Analysedatenbank &quot;%1&quot; kann nicht gelesen werden: %2</translation>
        </message>
    </context>
</TS>
