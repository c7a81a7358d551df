<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TfrmSettings</name>
    <message>
        <source>just analyse the given URL</source>
        <translation>nur die angegebene URL analysieren</translation>
    </message>
    <message>
        <source>detect URL PageRank</source>
        <translation>PageRank der URL ermitteln</translation>
    </message>
    <message>
        <source>Google does not support the external PageRank and will only use the PageRank for internal purposes.</source>
        <translation>Google unterstützt den externen PageRank nicht mehr und nutzt den PageRank nur noch intern.</translation>
    </message>
    <message>
        <source>strip off URL parameter part</source>
        <translation>Parameterteil der URL entfernen</translation>
    </message>
    <message>
        <source>detect images and files</source>
        <translation>Bilder und Dateien ermitteln</translation>
    </message>
    <message>
        <source>detect images and files in css files</source>
        <translation>Bilder und Dateien in CSS Dateien ermitteln</translation>
    </message>
    <message>
        <source>detect images and files in xml files</source>
        <translation>Bilder und Dateien in XML Dateien ermitteln</translation>
    </message>
    <message>
        <source>detect H1 - H6 tags in the URLs</source>
        <translation>H1 - H6 Tags in den URLs ermitteln</translation>
    </message>
    <message>
        <source>Analyse external URLs</source>
        <translation>Externe URLs analysieren</translation>
    </message>
    <message>
        <source>respect robots.txt: list the URLs it disallows, do not fetch them</source>
        <translation>robots.txt beachten: gesperrte URLs auflisten, nicht abrufen</translation>
    </message>
    <message>
        <source>maximum URLs to analyse</source>
        <translation>maximal zu analysierende URLs</translation>
    </message>
    <message>
        <source>maximum URL level</source>
        <translation>maximale URL Ebene</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>no product update check</source>
        <translation>keine Prüfung auf Produktupdates</translation>
    </message>
    <message>
        <source>check for product updates on startup</source>
        <translation>beim Programmstart auf Produktupdates prüfen</translation>
    </message>
    <message>
        <source>daily product updates check</source>
        <translation>täglich auf Produktupdates prüfen</translation>
    </message>
    <message>
        <source>weekly product updates check</source>
        <translation>wöchentlich auf Produktupdates prüfen</translation>
    </message>
    <message>
        <source>monthly product updates check</source>
        <translation>monatlich auf Produktupdates prüfen</translation>
    </message>
    <message>
        <source>Last update</source>
        <translation>Letzte Aktualisierung</translation>
    </message>
    <message>
        <source>Date - Time:</source>
        <translation>Datum - Uhrzeit:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Automatically scroll to last added URL items in the URL list</source>
        <translation>Automatisch zu den zuletzt hinzugefügten URLs in der URL Liste scrollen</translation>
    </message>
    <message>
        <source>Use colored URL item text in the URL list to display the status</source>
        <translation>Status der URLs in der URL Liste farbig anzeigen</translation>
    </message>
    <message>
        <source>Automatically resize URL column in the URL list</source>
        <translation>Breite der URL Spalte in der URL Liste automatisch anpassen</translation>
    </message>
    <message>
        <source>automatically sort the results</source>
        <translation>Ergebnisse automatisch sortieren</translation>
    </message>
    <message>
        <source>use notifications</source>
        <translation>Benachrichtigungen verwenden</translation>
    </message>
    <message>
        <source>Notification types</source>
        <translation>Benachrichtigungsarten</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Analysis finished</source>
        <translation>Analyse beendet</translation>
    </message>
    <message>
        <source>Analysis cancelled</source>
        <translation>Analyse abgebrochen</translation>
    </message>
    <message>
        <source>Analysis error</source>
        <translation>Analysefehler</translation>
    </message>
    <message>
        <source>Notification methods</source>
        <translation>Benachrichtigungswege</translation>
    </message>
    <message>
        <source>Popup message</source>
        <translation>Meldungsfenster</translation>
    </message>
    <message>
        <source>Information panel (right bottom of the monitor)</source>
        <translation>Informationsfenster (rechts unten am Bildschirm)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>write LOG to file</source>
        <translation>LOG in Datei schreiben</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Select dataset</source>
        <translation>Datensatz lesen</translation>
    </message>
    <message>
        <source>Update dataset</source>
        <translation>Datensatz ändern</translation>
    </message>
    <message>
        <source>Add dataset</source>
        <translation>Datensatz hinzufügen</translation>
    </message>
    <message>
        <source>Database preparation</source>
        <translation>Datenbankvorbereitung</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>HTTP errors</source>
        <translation>HTTP Fehler</translation>
    </message>
    <message>
        <source>HTTP get</source>
        <translation>HTTP get</translation>
    </message>
    <message>
        <source>HTTP head</source>
        <translation>HTTP head</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>URL validation</source>
        <translation>URL Prüfung</translation>
    </message>
    <message>
        <source>URL preparation</source>
        <translation>URL Vorbereitung</translation>
    </message>
    <message>
        <source>URL encoding</source>
        <translation>URL Kodierung</translation>
    </message>
    <message>
        <source>Database connection</source>
        <translation>Datenbankverbindung</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Number of Threads</source>
        <translation>Anzahl der Threads</translation>
    </message>
    <message>
        <source>Thread priority (just for experienced users)</source>
        <translation>Thread Priorität (nur für erfahrene Benutzer)</translation>
    </message>
    <message>
        <source>Thread creation delay in milliseconds</source>
        <translation>Verzögerung beim Erzeugen der Threads in Millisekunden</translation>
    </message>
    <message>
        <source>Read timeout</source>
        <translation>Lese-Timeout</translation>
    </message>
    <message>
        <source>Connection timeout</source>
        <translation>Verbindungs-Timeout</translation>
    </message>
    <message>
        <source>Total timeout of a request</source>
        <translation>Gesamt-Timeout einer Anfrage</translation>
    </message>
    <message>
        <source>Lowest speed in bytes/s over 30 s</source>
        <translation>Mindestrate in Bytes/s über 30 s</translation>
    </message>
    <message>
        <source>maximum of redirections</source>
        <translation>maximale Anzahl an Weiterleitungen</translation>
    </message>
    <message>
        <source>maximum connection retries</source>
        <translation>maximale Anzahl an Verbindungsversuchen</translation>
    </message>
    <message>
        <source>maximum delay time between the HTTP requests</source>
        <translation>maximale Wartezeit zwischen den HTTP Anfragen</translation>
    </message>
    <message>
        <source>delay time incrementor</source>
        <translation>Erhöhung der Wartezeit</translation>
    </message>
    <message>
        <source>HTTP authentication retries</source>
        <translation>Anmeldeversuche per HTTP</translation>
    </message>
    <message>
        <source>Use proxy settings</source>
        <translation>Proxy Einstellungen verwenden</translation>
    </message>
    <message>
        <source>Proxy server</source>
        <translation>Proxy Server</translation>
    </message>
    <message>
        <source>Proxy server username</source>
        <translation>Benutzername am Proxy Server</translation>
    </message>
    <message>
        <source>Proxy server user password</source>
        <translation>Passwort am Proxy Server</translation>
    </message>
    <message>
        <source>Proxy server port</source>
        <translation>Port des Proxy Servers</translation>
    </message>
    <message>
        <source>User agent sent with every request:</source>
        <translation>User Agent, der mit jeder Anfrage gesendet wird:</translation>
    </message>
    <message>
        <source>Useragent list:</source>
        <translation>Useragent Liste:</translation>
    </message>
    <message>
        <source>Double-click an entry to use it.</source>
        <translation>Doppelklick auf einen Eintrag übernimmt ihn.</translation>
    </message>
    <message>
        <source> IPInfo DB Account Data </source>
        <translation> IPInfo DB Kontodaten </translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API Schlüssel</translation>
    </message>
    <message>
        <source>Create IPInfoDB account</source>
        <translation>IPInfoDB Konto anlegen</translation>
    </message>
    <message>
        <source>IP GEO information analysis depth</source>
        <translation>Analysetiefe der IP GEO Informationen</translation>
    </message>
    <message>
        <source>Country analysis depth</source>
        <translation>Analyse bis zum Land</translation>
    </message>
    <message>
        <source>City analysis depth</source>
        <translation>Analyse bis zur Stadt</translation>
    </message>
    <message>
        <source>Domain analysis</source>
        <translation>Domainanalyse</translation>
    </message>
    <message>
        <source>PageRank service</source>
        <translation>PageRank Dienst</translation>
    </message>
    <message>
        <source>DNS server</source>
        <translation>DNS Server</translation>
    </message>
    <message>
        <source>Whois server</source>
        <translation>Whois Server</translation>
    </message>
    <message>
        <source>Whois server for .de</source>
        <translation>Whois Server für .de</translation>
    </message>
    <message>
        <source>IP GEO information service</source>
        <translation>Dienst für IP GEO Informationen</translation>
    </message>
    <message>
        <source>Map of the domain data</source>
        <translation>Karte der Domaindaten</translation>
    </message>
    <message>
        <source>Map tile server</source>
        <translation>Server der Kartenkacheln</translation>
    </message>
    <message>
        <source>Address lookup service</source>
        <translation>Dienst für die Adresssuche</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Update server</source>
        <translation>Update Server</translation>
    </message>
    <message>
        <source>allow HTTP without TLS for a local update server</source>
        <translation>HTTP ohne TLS für einen lokalen Update Server zulassen</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>accept invalid TLS certificates of the analysed sites</source>
        <translation>ungültige TLS Zertifikate der analysierten Websites akzeptieren</translation>
    </message>
    <message>
        <source>Password of the analysis databases</source>
        <translation>Passwort der Analysedatenbanken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <source>No topic selected</source>
        <translation>Kein Thema ausgewählt</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Analyse</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Result view</source>
        <translation>Ergebnisansicht</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>LOG settings</source>
        <translation>LOG Einstellungen</translation>
    </message>
    <message>
        <source>Analyser</source>
        <translation>Analysator</translation>
    </message>
    <message>
        <source>Threading</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>HTTP Connection</source>
        <translation>HTTP Verbindung</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>User Agent</source>
        <translation>User Agent</translation>
    </message>
    <message>
        <source>GEO IP Information</source>
        <translation>GEO IP Informationen</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>Dienste</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Niedrigste</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Niedriger</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Höher</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Höchste</translation>
    </message>
    <message>
        <source>TimeCritical</source>
        <translation>Zeitkritisch</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Here you set the maximum URLs to analyse. 0 means ther is no limitation.</source>
        <translation>Hier legen Sie die maximale Anzahl zu analysierender URLs fest. 0 bedeutet keine Begrenzung.</translation>
    </message>
    <message>
        <source>Apply all changed settings.</source>
        <translation>Alle geänderten Einstellungen übernehmen.</translation>
    </message>
    <message>
        <source>Reset this settings page to its defaults.</source>
        <translation>Diese Einstellungsseite auf ihre Standardwerte zurücksetzen.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>The user agent sent with every request.</source>
        <translation>Der User Agent, der mit jeder Anfrage gesendet wird.</translation>
    </message>
    <message>
        <source>Choose a topic from the list on the left.</source>
        <translation>Wählen Sie links ein Thema aus der Liste.</translation>
    </message>
</context>
</TS>
