<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TfrmReportGenerator</name>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Reportgenerator</source>
        <translation>Reportgenerator</translation>
    </message>
    <message>
        <source>Create report</source>
        <translation>Bericht erstellen</translation>
    </message>
    <message>
        <source>Print report</source>
        <translation>Bericht drucken</translation>
    </message>
    <message>
        <source>Export report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>Export as JPEG</source>
        <translation>Als JPEG exportieren</translation>
    </message>
    <message>
        <source>Export as BMP</source>
        <translation>Als BMP exportieren</translation>
    </message>
    <message>
        <source>Export as TIFF</source>
        <translation>Als TIFF exportieren</translation>
    </message>
    <message>
        <source>Export as GIF</source>
        <translation>Als GIF exportieren</translation>
    </message>
    <message>
        <source>Report options</source>
        <translation>Berichtsoptionen</translation>
    </message>
    <message>
        <source>Report folder</source>
        <translation>Berichtsordner</translation>
    </message>
    <message>
        <source>Load report</source>
        <translation>Bericht laden</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Zoom mode:</source>
        <translation>Zoommodus:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Many pages</source>
        <translation>mehrere Seiten</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>ganze Seite</translation>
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
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>uReportMessages</name>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The file %1 is not a saved report.</source>
        <translation>Die Datei %1 ist kein gespeicherter Bericht.</translation>
    </message>
    <message>
        <source>The saved report %1 comes from a newer version of the program (format %2).</source>
        <translation>Der gespeicherte Bericht %1 stammt aus einer neueren Version des Programms (Format %2).</translation>
    </message>
    <message>
        <source>The saved report %1 is damaged or incomplete.</source>
        <translation>Der gespeicherte Bericht %1 ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The saved report %1 holds more pictures than a report may (over %2 MB when shown); it is not opened.</source>
        <translation>Der gespeicherte Bericht %1 enthält mehr Bilder, als ein Bericht darf (angezeigt über %2 MB); er wird nicht geöffnet.</translation>
    </message>
    <message>
        <source>The report has no pages.</source>
        <translation>Der Bericht hat keine Seiten.</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>Export abgebrochen.</translation>
    </message>
</context>
<context>
    <name>uReportLayouts</name>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Alternate Tag</source>
        <translation>Alternate Tag</translation>
    </message>
    <message>
        <source>Analysis Report</source>
        <translation>Analysebericht</translation>
    </message>
    <message>
        <source>Analysis time:</source>
        <translation>Analysedauer:</translation>
    </message>
    <message>
        <source>Analysis information</source>
        <translation>Analyseinformationen</translation>
    </message>
    <message>
        <source>Analysis time</source>
        <translation>Analysedauer</translation>
    </message>
    <message>
        <source>Analysis timestamp:</source>
        <translation>Analysezeitpunkt:</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Base Tag</source>
        <translation>Base Tag</translation>
    </message>
    <message>
        <source>CPU:</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>Canonical URL</source>
        <translation>Canonical URL</translation>
    </message>
    <message>
        <source>Connection protocol entry</source>
        <translation>Eintrag des Verbindungsprotokolls</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>DOC type</source>
        <translation>DOC Type</translation>
    </message>
    <message>
        <source>Description Tag</source>
        <translation>Description Tag</translation>
    </message>
    <message>
        <source>Description of the Domain sorted by usage count</source>
        <translation>Beschreibungen der Domain nach Häufigkeit sortiert</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Domain Report</source>
        <translation>Domainbericht</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>EMail server:</source>
        <translation>E-Mail-Server:</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Error email:</source>
        <translation>E-Mail für Fehler:</translation>
    </message>
    <message>
        <source>External link</source>
        <translation>Externer Link</translation>
    </message>
    <message>
        <source>External links</source>
        <translation>Externe Links</translation>
    </message>
    <message>
        <source>Global information</source>
        <translation>Allgemeine Informationen</translation>
    </message>
    <message>
        <source>Google PageRank</source>
        <translation>Google PageRank</translation>
    </message>
    <message>
        <source>H Tag distribution of the domain sorted by usage count</source>
        <translation>Verteilung der H Tags der Domain nach Häufigkeit sortiert</translation>
    </message>
    <message>
        <source>H Tag</source>
        <translation>H Tag</translation>
    </message>
    <message>
        <source>HTML/CSS</source>
        <translation>HTML/CSS</translation>
    </message>
    <message>
        <source>HTTP Status code list</source>
        <translation>Liste der HTTP Statuscodes</translation>
    </message>
    <message>
        <source>HTTP status code</source>
        <translation>HTTP Statuscode</translation>
    </message>
    <message>
        <source>HTTP status codes of the domain sorted by HTTP status code</source>
        <translation>HTTP Statuscodes der Domain nach Statuscode sortiert</translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation>Hostname:</translation>
    </message>
    <message>
        <source>Humans.txt</source>
        <translation>Humans.txt</translation>
    </message>
    <message>
        <source>IPV4:</source>
        <translation>IPV4:</translation>
    </message>
    <message>
        <source>IPV6:</source>
        <translation>IPV6:</translation>
    </message>
    <message>
        <source>Inline CSS usage in the domain:</source>
        <translation>Verwendung von Inline-CSS in der Domain:</translation>
    </message>
    <message>
        <source>Internal link</source>
        <translation>Interner Link</translation>
    </message>
    <message>
        <source>Internal links</source>
        <translation>Interne Links</translation>
    </message>
    <message>
        <source>Keywords Tag</source>
        <translation>Keywords Tag</translation>
    </message>
    <message>
        <source>Keywords of the Domain sorted by usage count</source>
        <translation>Keywords der Domain nach Häufigkeit sortiert</translation>
    </message>
    <message>
        <source>Keywords of the URL</source>
        <translation>Keywords der URL</translation>
    </message>
    <message>
        <source>Last updated</source>
        <translation>Zuletzt aktualisiert</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Link distribution</source>
        <translation>Verteilung der Links</translation>
    </message>
    <message>
        <source>Linkage information</source>
        <translation>Informationen zur Verlinkung</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>META Description</source>
        <translation>META Description</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>MIME Type</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Nameserver:</source>
        <translation>Nameserver:</translation>
    </message>
    <message>
        <source>OS:</source>
        <translation>Betriebssystem:</translation>
    </message>
    <message>
        <source>PageRank distribution of the domain sorted by PageRank</source>
        <translation>Verteilung des PageRank der Domain nach PageRank sortiert</translation>
    </message>
    <message>
        <source>PageRank</source>
        <translation>PageRank</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Referring links</source>
        <translation>Verweisende Links</translation>
    </message>
    <message>
        <source>Request timestamp</source>
        <translation>Zeitpunkt der Anfrage</translation>
    </message>
    <message>
        <source>Responsible email:</source>
        <translation>E-Mail des Verantwortlichen:</translation>
    </message>
    <message>
        <source>Retries</source>
        <translation>Wiederholungen</translation>
    </message>
    <message>
        <source>Reverse DNS LookUp</source>
        <translation>Reverse DNS LookUp</translation>
    </message>
    <message>
        <source>Robots Tag</source>
        <translation>Robots Tag</translation>
    </message>
    <message>
        <source>Robots.txt</source>
        <translation>Robots.txt</translation>
    </message>
    <message>
        <source>Root URL</source>
        <translation>Stamm-URL</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>The necessary databases are not available/connectable.</source>
        <translation>Die benötigten Datenbanken sind nicht verfügbar oder lassen sich nicht verbinden.</translation>
    </message>
    <message>
        <source>The result database has no URL with the ID %1.</source>
        <translation>Die Ergebnisdatenbank enthält keine URL mit der ID %1.</translation>
    </message>
    <message>
        <source>The result database has no row for the URL %1.</source>
        <translation>Die Ergebnisdatenbank enthält keinen Eintrag für die URL %1.</translation>
    </message>
    <message>
        <source>Title Tag</source>
        <translation>Title Tag</translation>
    </message>
    <message>
        <source>Title of the Domain sorted by usage count</source>
        <translation>Titel der Domain nach Häufigkeit sortiert</translation>
    </message>
    <message>
        <source>Title tag</source>
        <translation>Title Tag</translation>
    </message>
    <message>
        <source>URL Redirects</source>
        <translation>Weiterleitungen der URL</translation>
    </message>
    <message>
        <source>URL Report</source>
        <translation>URL-Bericht</translation>
    </message>
    <message>
        <source>URL connection protocol</source>
        <translation>Verbindungsprotokoll der URL</translation>
    </message>
    <message>
        <source>URL links</source>
        <translation>Links der URL</translation>
    </message>
    <message>
        <source>URL referring links</source>
        <translation>Auf die URL verweisende Links</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>URLs analysed</source>
        <translation>Analysierte URLs</translation>
    </message>
    <message>
        <source>URLs containing a Feed</source>
        <translation>URLs mit einem Feed</translation>
    </message>
    <message>
        <source>URLs containing an image</source>
        <translation>URLs mit einem Bild</translation>
    </message>
    <message>
        <source>URLs in database</source>
        <translation>URLs in der Datenbank</translation>
    </message>
    <message>
        <source>Links processed</source>
        <translation>Verarbeitete Links</translation>
    </message>
    <message>
        <source>URLs with Description Tag:</source>
        <translation>URLs mit Description Tag:</translation>
    </message>
    <message>
        <source>URLs with Keywords Tag:</source>
        <translation>URLs mit Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs with Title Tag:</source>
        <translation>URLs mit Title Tag:</translation>
    </message>
    <message>
        <source>URLs with a Base URL Tag</source>
        <translation>URLs mit einem Base URL Tag</translation>
    </message>
    <message>
        <source>URLs with a Canonical URL Tag</source>
        <translation>URLs mit einem Canonical URL Tag</translation>
    </message>
    <message>
        <source>URLs with a Canonical URL Tag:</source>
        <translation>URLs mit einem Canonical URL Tag:</translation>
    </message>
    <message>
        <source>URLs with a HTTP status code 4XX</source>
        <translation>URLs mit einem HTTP Statuscode 4XX</translation>
    </message>
    <message>
        <source>URLs with a Refresh Tag:</source>
        <translation>URLs mit einem Refresh Tag:</translation>
    </message>
    <message>
        <source>URLs with a Robots Tag containing &apos;NoFollow&apos;:</source>
        <translation>URLs mit einem Robots Tag mit &apos;NoFollow&apos;:</translation>
    </message>
    <message>
        <source>URLs with a Robots Tag containing &apos;NoIndex&apos;:</source>
        <translation>URLs mit einem Robots Tag mit &apos;NoIndex&apos;:</translation>
    </message>
    <message>
        <source>URLs with a Robots Tag</source>
        <translation>URLs mit einem Robots Tag</translation>
    </message>
    <message>
        <source>URLs with an Alternate Tag</source>
        <translation>URLs mit einem Alternate Tag</translation>
    </message>
    <message>
        <source>URLs with an Alternate Tag:</source>
        <translation>URLs mit einem Alternate Tag:</translation>
    </message>
    <message>
        <source>URLs with link depending Tags</source>
        <translation>URLs mit Tags zur Verlinkung</translation>
    </message>
    <message>
        <source>URLs with no Description Tag</source>
        <translation>URLs ohne Description Tag</translation>
    </message>
    <message>
        <source>URLs with no Keywords Tag</source>
        <translation>URLs ohne Keywords Tag</translation>
    </message>
    <message>
        <source>URLs with no Title Tag</source>
        <translation>URLs ohne Title Tag</translation>
    </message>
    <message>
        <source>URLs with too long Description Tag:</source>
        <translation>URLs mit zu langem Description Tag:</translation>
    </message>
    <message>
        <source>URLs with too long Keywords Tag:</source>
        <translation>URLs mit zu langem Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs with too long Title Tag:</source>
        <translation>URLs mit zu langem Title Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Description Tag:</source>
        <translation>URLs mit zu kurzem Description Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Keywords Tag:</source>
        <translation>URLs mit zu kurzem Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Title Tag:</source>
        <translation>URLs mit zu kurzem Title Tag:</translation>
    </message>
    <message>
        <source>URLs without Description Tag:</source>
        <translation>URLs ohne Description Tag:</translation>
    </message>
    <message>
        <source>URLs without Keywords Tag:</source>
        <translation>URLs ohne Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs without Title Tag:</source>
        <translation>URLs ohne Title Tag:</translation>
    </message>
    <message>
        <source>Usage count</source>
        <translation>Häufigkeit</translation>
    </message>
    <message>
        <source>of</source>
        <translation>von</translation>
    </message>
</context>
</TS>
