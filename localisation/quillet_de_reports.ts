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
        <source>The report has no pages.</source>
        <translation>Der Bericht hat keine Seiten.</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>Export abgebrochen.</translation>
    </message>
</context>
</TS>
