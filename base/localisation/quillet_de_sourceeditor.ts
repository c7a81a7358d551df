<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>TSourceFindDialog</name>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Find what:</source>
            <translation>Suchen nach:</translation>
        </message>
        <message>
            <source>Replace with:</source>
            <translation>Ersetzen durch:</translation>
        </message>
        <message>
            <source>Match case</source>
            <translation>Groß-/Kleinschreibung beachten</translation>
        </message>
        <message>
            <source>Whole words only</source>
            <translation>Nur ganze Wörter</translation>
        </message>
        <message>
            <source>Regular expression</source>
            <translation>Regulärer Ausdruck</translation>
        </message>
        <message>
            <source>Search backwards</source>
            <translation>Rückwärts suchen</translation>
        </message>
        <message>
            <source>Find next</source>
            <translation>Weitersuchen</translation>
        </message>
        <message>
            <source>Replace all</source>
            <translation>Alle ersetzen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>The text was not found.</source>
            <translation>Der Text wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>%1 replacement(s) made.</source>
            <translation>%1 Ersetzung(en) vorgenommen.</translation>
        </message>
    </context>
    <context>
        <name>TfrmSourceCodeEditor</name>
        <message>
            <source>File</source>
            <translation>Datei</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Print</source>
            <translation>Drucken</translation>
        </message>
        <message>
            <source>FTP</source>
            <translation>FTP</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>Zwischenablage</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Suche</translation>
        </message>
        <message>
            <source>History</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>Save as</source>
            <translation>Speichern unter</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Öffnen</translation>
        </message>
        <message>
            <source>Printer setup</source>
            <translation>Druckereinrichtung</translation>
        </message>
        <message>
            <source>Transfer to FTP:</source>
            <translation>Übertragen auf FTP:</translation>
        </message>
        <message>
            <source>FTP Connection Manager</source>
            <translation>FTP-Verbindungsverwaltung</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>Kopieren</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>Ausschneiden</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>Einfügen</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Wiederholen</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Rückgängig</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Source code editor</source>
            <translation>Quelltext-Editor</translation>
        </message>
        <message>
            <source>Loading the page ...</source>
            <translation>Seite wird geladen ...</translation>
        </message>
        <message>
            <source>The loading of the page was cancelled.</source>
            <translation>Das Laden der Seite wurde abgebrochen.</translation>
        </message>
        <message>
            <source>Only the beginning of the page is shown: it is larger than 32 MB.</source>
            <translation>Nur der Anfang der Seite wird angezeigt: sie ist größer als 32 MB.</translation>
        </message>
        <message>
            <source>The page could not be loaded: %1</source>
            <translation>Die Seite konnte nicht geladen werden: %1</translation>
        </message>
        <message>
            <source>HTTP status %1, character set %2</source>
            <translation>HTTP-Status %1, Zeichensatz %2</translation>
        </message>
    </context>
</TS>
