<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>TImageDownloader</name>
        <message>
            <source>Only http and https addresses are downloaded.</source>
            <translation>Nur http- und https-Adressen werden heruntergeladen.</translation>
        </message>
        <message>
            <source>The file could not be written: %1</source>
            <translation>Die Datei konnte nicht geschrieben werden: %1</translation>
        </message>
    </context>
    <context>
        <name>TUpdateDownloader</name>
        <message>
            <source>The downloaded file is no readable reference database (it has no version).</source>
            <translation>Die heruntergeladene Datei ist keine lesbare Referenzdatenbank (sie hat keine Version).</translation>
        </message>
        <message>
            <source>The reference database could not be replaced: %1</source>
            <translation>Die Referenzdatenbank konnte nicht ersetzt werden: %1</translation>
        </message>
        <message>
            <source>The version file gives no valid SHA-256 for %1.</source>
            <translation>Die Versionsdatei nennt keinen gültigen SHA-256 für %1.</translation>
        </message>
        <message>
            <source>The downloaded file %1 does not match its SHA-256 (%2 expected, %3 received) and has been discarded.</source>
            <translation>Die heruntergeladene Datei %1 passt nicht zu ihrem SHA-256 (%2 erwartet, %3 erhalten) und wurde verworfen.</translation>
        </message>
        <message>
            <source>The file could not be written: %1</source>
            <translation>Die Datei konnte nicht geschrieben werden: %1</translation>
        </message>
    </context>
    <context>
        <name>TfrmDownloadImages</name>
        <message>
            <source>Download images ...</source>
            <translation>Bilder herunterladen ...</translation>
        </message>
        <message>
            <source>Welcome</source>
            <translation>Willkommen</translation>
        </message>
        <message>
            <source>MIME Types</source>
            <translation>MIME-Typen</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>Fortschritt</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>This dialog will guide you through the download process. You can select files/filegroups via the MIME type and download all files of the analysed domain to a custom directory.</source>
            <translation>Dieser Dialog führt Sie durch den Downloadvorgang. Sie können Dateien/Dateigruppen über den MIME-Typ auswählen und alle Dateien der analysierten Domain in ein eigenes Verzeichnis herunterladen.</translation>
        </message>
        <message>
            <source>MIME type(s):</source>
            <translation>MIME-Typ(en):</translation>
        </message>
        <message>
            <source>MIME type</source>
            <translation>MIME-Typ</translation>
        </message>
        <message>
            <source>File extension</source>
            <translation>Dateiendung</translation>
        </message>
        <message>
            <source>Description:</source>
            <translation>Beschreibung:</translation>
        </message>
        <message>
            <source>Destination folder:</source>
            <translation>Zielordner:</translation>
        </message>
        <message>
            <source>Choose the destination folder</source>
            <translation>Zielordner wählen</translation>
        </message>
        <message>
            <source>Download options:</source>
            <translation>Downloadoptionen:</translation>
        </message>
        <message>
            <source>create separate folder for each MIME type</source>
            <translation>für jeden MIME-Typ einen eigenen Ordner anlegen</translation>
        </message>
        <message>
            <source>Current file:</source>
            <translation>Aktuelle Datei:</translation>
        </message>
        <message>
            <source>Current MIME type:</source>
            <translation>Aktueller MIME-Typ:</translation>
        </message>
        <message>
            <source>Overall:</source>
            <translation>Gesamt:</translation>
        </message>
        <message>
            <source>The downloading has been finished. Check the LOG for more details.</source>
            <translation>Der Download ist beendet. Weitere Einzelheiten stehen im LOG.</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Weiter</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message>
            <source>MIME Type selection</source>
            <translation>Auswahl der MIME-Typen</translation>
        </message>
        <message>
            <source>Select the MIME types which should be downloaded.</source>
            <translation>Wählen Sie die MIME-Typen, die heruntergeladen werden sollen.</translation>
        </message>
        <message>
            <source>Download location and options.</source>
            <translation>Speicherort und Optionen des Downloads.</translation>
        </message>
        <message>
            <source>Download progress.</source>
            <translation>Fortschritt des Downloads.</translation>
        </message>
        <message>
            <source>Finished</source>
            <translation>Beendet</translation>
        </message>
        <message>
            <source>Download finished. View download LOG.</source>
            <translation>Download beendet. Download-LOG ansehen.</translation>
        </message>
        <message>
            <source>The download has been cancelled</source>
            <translation>Der Download wurde abgebrochen</translation>
        </message>
        <message>
            <source>The download has been finished successfully.</source>
            <translation>Der Download wurde erfolgreich beendet.</translation>
        </message>
        <message>
            <source>preparing downloads ...</source>
            <translation>Downloads werden vorbereitet ...</translation>
        </message>
        <message>
            <source>Downloading</source>
            <translation>Lade</translation>
        </message>
        <message>
            <source>from</source>
            <translation>von</translation>
        </message>
        <message>
            <source>The analysis database could not be read: %1</source>
            <translation>Die Analysedatenbank konnte nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>Created folder %1.</source>
            <translation>Ordner %1 angelegt.</translation>
        </message>
        <message>
            <source>The download of %1 from %2 failed: %3</source>
            <translation>Der Download von %1 von %2 ist fehlgeschlagen: %3</translation>
        </message>
    </context>
    <context>
        <name>TfrmQuillet</name>
        <message>
            <source>No internet connection</source>
            <translation>Keine Internetverbindung</translation>
        </message>
        <message>
            <source>There is no connection to the internet available.</source>
            <translation>Es ist keine Verbindung zum Internet verfügbar.</translation>
        </message>
        <message>
            <source>Please ensure to have a functional internet connection to use all features of the Corvane.</source>
            <translation>Bitte sorgen Sie für eine funktionierende Internetverbindung, um alle Funktionen des Corvane nutzen zu können.</translation>
        </message>
        <message>
            <source>Could not retrieve update information!</source>
            <translation>Es konnten keine Updateinformationen empfangen werden!</translation>
        </message>
    </context>
    <context>
        <name>TfrmUpdateManager</name>
        <message>
            <source>UpdateManager</source>
            <translation>UpdateManager</translation>
        </message>
        <message>
            <source>Update now</source>
            <translation>Jetzt aktualisieren</translation>
        </message>
        <message>
            <source>Click here to do start the update process now.</source>
            <translation>Klicken Sie hier, um die Aktualisierung jetzt zu starten.</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>old Version</source>
            <translation>alte Version</translation>
        </message>
        <message>
            <source>new Version</source>
            <translation>neue Version</translation>
        </message>
        <message>
            <source>There is a new updates available.</source>
            <translation>Es sind neue Updates verfügbar.</translation>
        </message>
        <message>
            <source>Updates solve errors, include new datasets and new features for your software.</source>
            <translation>Updates beheben Fehler und bringen neue Datensätze und neue Funktionen für Ihre Software.</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Help</source>
            <translation>Hilfe</translation>
        </message>
        <message>
            <source>database</source>
            <translation>Datenbank</translation>
        </message>
        <message>
            <source>Downloading</source>
            <translation>Lade</translation>
        </message>
        <message>
            <source>%1 bytes of %2 bytes have been downloaded.</source>
            <translation>%1 Bytes von %2 Bytes herruntergeladen.</translation>
        </message>
        <message>
            <source>The download of %1 failed: %2</source>
            <translation>Der Download von %1 ist fehlgeschlagen: %2</translation>
        </message>
        <message>
            <source>The download has been finished successfully.</source>
            <translation>Der Download wurde erfolgreich beendet.</translation>
        </message>
        <message>
            <source>The download has been cancelled</source>
            <translation>Der Download wurde abgebrochen</translation>
        </message>
        <message>
            <source>%1 of %2 downloads failed.</source>
            <translation>%1 von %2 Downloads sind fehlgeschlagen.</translation>
        </message>
    </context>
    <context>
        <name>uDownloadToFile</name>
        <message>
            <source>The file is larger than %1 bytes.</source>
            <translation>Die Datei ist größer als %1 Bytes.</translation>
        </message>
        <message>
            <source>The file could not be written: %1</source>
            <translation>Die Datei konnte nicht geschrieben werden: %1</translation>
        </message>
        <message>
            <source>The download failed.</source>
            <translation>Der Download ist fehlgeschlagen.</translation>
        </message>
    </context>
    <context>
        <name>uGlobalResStrings</name>
        <message>
            <source>The address of the update server is not valid: %1</source>
            <translation>Die Adresse des Updateservers ist ungültig: %1</translation>
        </message>
        <message>
            <source>Updates are only downloaded over HTTPS. The update server %1 is not asked.</source>
            <translation>Updates werden nur über HTTPS heruntergeladen. Der Updateserver %1 wird nicht gefragt.</translation>
        </message>
    </context>
</TS>
