<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TfrmQuillet</name>
    <message>
        <source>Result database file</source>
        <translation>Analyse Datenbank Datei</translation>
    </message>
    <message>
        <source>loading application settings</source>
        <translation>lade Programmeinstellungen</translation>
    </message>
    <message>
        <source> - Version </source>
        <translation> - Version </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Help | Support</source>
        <translation>Hilfe | Support</translation>
    </message>
    <message>
        <source>Websitestructure</source>
        <translation>Websitestruktur</translation>
    </message>
    <message>
        <source>List view of the website structure.</source>
        <translation>Listenansicht der Websitestruktur.</translation>
    </message>
    <message>
        <source>URL (with or without http:// - with or without www)</source>
        <translation>URL (mit oder ohne http:// - mit oder ohne www)</translation>
    </message>
    <message>
        <source>Start analysis</source>
        <translation>Analyse starten</translation>
    </message>
    <message>
        <source>Get the website structure and shows the results in a list.</source>
        <translation>Ermittelt die Websitestruktur und zeigt die Ergebnisse in einer Liste.</translation>
    </message>
    <message>
        <source>Cancel analysis</source>
        <translation>Analyse abbrechen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings for the analysis process of Quillet.</source>
        <translation>Einstellungen für den Analysevorgang von Quillet.</translation>
    </message>
    <message>
        <source>Report options</source>
        <translation>Berichtsoptionen</translation>
    </message>
    <message>
        <source>Open analysis database</source>
        <translation>Analysedatenbank öffnen</translation>
    </message>
    <message>
        <source>Open analysis database folder</source>
        <translation>Ordner der Analysedatenbanken öffnen</translation>
    </message>
    <message>
        <source>Show extended link data</source>
        <translation>Erweiterte Linkdaten anzeigen</translation>
    </message>
    <message>
        <source>Show extended link data of the selected link in a separate window.</source>
        <translation>Zeigt die erweiterten Linkdaten des gewählten Links in einem eigenen Fenster.</translation>
    </message>
    <message>
        <source>Show extended Domain data</source>
        <translation>Erweiterte Domaindaten anzeigen</translation>
    </message>
    <message>
        <source>Save images to folder</source>
        <translation>Bilder in Ordner speichern</translation>
    </message>
    <message>
        <source>Saves all selected images from the images list to a selected folder.</source>
        <translation>Speichert alle gewählten Bilder der Bilderliste in einen gewählten Ordner.</translation>
    </message>
    <message>
        <source>Analysis report</source>
        <translation>Analysebericht</translation>
    </message>
    <message>
        <source>URL report</source>
        <translation>URL-Bericht</translation>
    </message>
    <message>
        <source>Domain report</source>
        <translation>Domainbericht</translation>
    </message>
    <message>
        <source>Update manager</source>
        <translation>Update-Manager</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Online help</source>
        <translation>Onlinehilfe</translation>
    </message>
    <message>
        <source>Varnholt website</source>
        <translation>Varnholt Website</translation>
    </message>
    <message>
        <source>Product website</source>
        <translation>Produktwebsite</translation>
    </message>
    <message>
        <source>Contact form</source>
        <translation>Kontaktformular</translation>
    </message>
    <message>
        <source>Error report form</source>
        <translation>Fehlerberichtsformular</translation>
    </message>
    <message>
        <source>Feature request form</source>
        <translation>Formular für Funktionswünsche</translation>
    </message>
    <message>
        <source>EMail contact</source>
        <translation>E-Mail-Kontakt</translation>
    </message>
    <message>
        <source>Varnholt on Facebook</source>
        <translation>Varnholt auf Facebook</translation>
    </message>
    <message>
        <source>Varnholt on Twitter</source>
        <translation>Varnholt auf Twitter</translation>
    </message>
    <message>
        <source>There are currently no entries in the result URL list.</source>
        <translation>Die Ergebnisliste der URLs enthält zur Zeit keine Einträge.</translation>
    </message>
    <message>
        <source>URLs in Database:</source>
        <translation>URLs in der Datenbank:</translation>
    </message>
    <message>
        <source>There is no default email client set for this user!</source>
        <translation>Für diesen Benutzer ist kein Standard-E-Mail-Programm eingestellt!</translation>
    </message>
    <message>
        <source>Threads:</source>
        <translation>Threads:</translation>
    </message>
    <message>
        <source>Analysed URLs:</source>
        <translation>Analysierte URLs:</translation>
    </message>
    <message>
        <source>Links processed:</source>
        <translation>Verarbeitete Links:</translation>
    </message>
    <message>
        <source>elapsed time:</source>
        <translation>vergangene Zeit:</translation>
    </message>
    <message>
        <source>The analysis of the website has been cancelled.</source>
        <translation>Die Analyse der Website wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The analysis of the website has been successfully finished.</source>
        <translation>Die Analyse der Website wurde erfolgreich beendet.</translation>
    </message>
    <message>
        <source>The analysis database has been successfully loaded.</source>
        <translation>Die Analysedatenbank wurde erfolgreich geladen.</translation>
    </message>
    <message>
        <source>The analyses database could not be loaded.</source>
        <translation>Die Analysedatenbank konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>The analysis database could not be created.</source>
        <translation>Die Analysedatenbank konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The file could not be opened as an analysis database.</source>
        <translation>Die Datei konnte nicht als Analysedatenbank geöffnet werden.</translation>
    </message>
    <message>
        <source>The loading of the analysis database has been cancelled.</source>
        <translation>Das Laden der Analysedatenbank wurde abgebrochen.</translation>
    </message>
    <message>
        <source>There is an analysis in process. Do you want to cancel the current analysis?</source>
        <translation>Es läuft gerade eine Analyse. Möchten Sie die laufende Analyse abbrechen?</translation>
    </message>
</context>
<context>
    <name>uGlobalResStrings</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Establish Internet Connection</source>
        <translation>Internetverbindung herstellen</translation>
    </message>
    <message>
        <source>Please make sure that the connection to your internet provider is established, if the connection cannot be established automaticly.</source>
        <translation>Bitte stellen Sie sicher, dass die Verbindung zu Ihrem Internetanbieter besteht, falls sie nicht automatisch hergestellt werden kann.</translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>Sekunde(n)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>MIME Type</source>
        <translation>MIME Type</translation>
    </message>
    <message>
        <source>HTTP Status</source>
        <translation>HTTP Status</translation>
    </message>
    <message>
        <source>Title tag</source>
        <translation>Titel Tag</translation>
    </message>
    <message>
        <source>Keywords tag</source>
        <translation>Keywords Tag</translation>
    </message>
    <message>
        <source>Description tag</source>
        <translation>Description Tag</translation>
    </message>
    <message>
        <source>Robots tag</source>
        <translation>Robots Tag</translation>
    </message>
    <message>
        <source>PageRank</source>
        <translation>PageRank</translation>
    </message>
    <message>
        <source>internal Links</source>
        <translation>interne Links</translation>
    </message>
    <message>
        <source>external Links</source>
        <translation>externe Links</translation>
    </message>
    <message>
        <source>referring Links</source>
        <translation>verweisende Links</translation>
    </message>
    <message>
        <source>Data size</source>
        <translation>Datengröße</translation>
    </message>
    <message>
        <source>Analysis time</source>
        <translation>Analysezeit</translation>
    </message>
    <message>
        <source>Server info</source>
        <translation>Server Information</translation>
    </message>
    <message>
        <source>Server retries</source>
        <translation>Verbindungsversuche</translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation>Stunde(n)</translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation>Minute(n)</translation>
    </message>
    <message>
        <source>Byte(s)</source>
        <translation>Byte(s)</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>no version information</source>
        <translation>keine Versionsinformation</translation>
    </message>
    <message>
        <source>loading dataset %1 of %2 ...</source>
        <translation>lade Datensatz %1 von %2 ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The entered website is not correct or the connection to the internet is not available.</source>
        <translation>Die eingegebene Website ist nicht korrekt oder die Verbindung zum Internet ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>H1 title usage in the domain:</source>
        <translation>Verwendung der H1-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>H2 title usage in the domain:</source>
        <translation>Verwendung der H2-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>H3 title usage in the domain:</source>
        <translation>Verwendung der H3-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>H4 title usage in the domain:</source>
        <translation>Verwendung der H4-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>H5 title usage in the domain:</source>
        <translation>Verwendung der H5-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>H6 title usage in the domain:</source>
        <translation>Verwendung der H6-Überschriften in der Domain:</translation>
    </message>
    <message>
        <source>Internal linkage in the domain:</source>
        <translation>Interne Verlinkung in der Domain:</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Einträge:</translation>
    </message>
    <message>
        <source>Analysed:</source>
        <translation>Analysiert:</translation>
    </message>
    <message>
        <source>Processed:</source>
        <translation>Verarbeitet:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>Percentage:</source>
        <translation>Prozent:</translation>
    </message>
    <message>
        <source>Mime Type</source>
        <translation>Mime Type</translation>
    </message>
    <message>
        <source>checking other Varnholt applications</source>
        <translation>prüfe andere Varnholt Anwendungen</translation>
    </message>
    <message>
        <source>checking for application updates</source>
        <translation>suche nach Programmaktualisierungen</translation>
    </message>
    <message>
        <source>There is an update for your software available. Would you like to update to Version %1 now?</source>
        <translation>Für Ihre Software ist eine Aktualisierung verfügbar. Möchten Sie jetzt auf Version %1 aktualisieren?</translation>
    </message>
    <message>
        <source>There are updates for your software available. Would you like to update now?</source>
        <translation>Für Ihre Software sind Aktualisierungen verfügbar. Möchten Sie jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>There is no domain data available. Make an analysis or load an analysis database to use this feature!</source>
        <translation>Es sind keine Domaindaten vorhanden. Führen Sie eine Analyse durch oder laden Sie eine Analysedatenbank, um diese Funktion zu nutzen!</translation>
    </message>
    <message>
        <source>Select an URL from the list first to use this feature.</source>
        <translation>Wählen Sie zuerst eine URL aus der Liste, um diese Funktion zu nutzen.</translation>
    </message>
    <message>
        <source>Could not retrieve the URL data from the database for this URL.</source>
        <translation>Die Daten dieser URL konnten nicht aus der Datenbank gelesen werden.</translation>
    </message>
</context>
<context>
    <name>uCrawlEndTexts</name>
    <message>
        <source>The analysis of the website has been stopped: the result file %1 could not be written (%2). What was written before stays readable; free space or choose another results folder and start the analysis again.</source>
        <translation>Die Analyse der Website wurde angehalten: Die Ergebnisdatei %1 konnte nicht geschrieben werden (%2). Was vorher geschrieben wurde, bleibt lesbar; schaffen Sie Platz oder wählen Sie einen anderen Ergebnisordner und starten Sie die Analyse erneut.</translation>
    </message>
</context>
</TS>
