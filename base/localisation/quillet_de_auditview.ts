<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TAuditIssueTree</name>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Notices</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>The result file does not hold what this check needs.</source>
        <translation>Die Ergebnisdatei enthält nicht, was diese Prüfung braucht.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>URLs</source>
        <translation>URLs</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Share of the crawl's URLs</source>
        <translation>Anteil an den URLs der Analyse</translation>
    </message>
</context>
<context>
    <name>TAuditFindingsModel</name>
    <message>
        <source>Linking page</source>
        <translation>Verweisende Seite</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Anchor</source>
        <translation>Ankertext</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
</context>
<context>
    <name>TfrmAuditComparison</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Canonical</source>
        <translation>Canonical</translation>
    </message>
    <message>
        <source>Indexability</source>
        <translation>Indexierbarkeit</translation>
    </message>
    <message>
        <source>indexable</source>
        <translation>indexierbar</translation>
    </message>
    <message>
        <source>noindex</source>
        <translation>noindex</translation>
    </message>
    <message>
        <source>(not crawled)</source>
        <translation>(nicht analysiert)</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
    <message>
        <source>Comparison with an earlier crawl</source>
        <translation>Vergleich mit einer früheren Analyse</translation>
    </message>
    <message>
        <source>Earlier crawl: %1
This crawl: %2</source>
        <translation>Frühere Analyse: %1
Diese Analyse: %2</translation>
    </message>
    <message>
        <source>Issues since the earlier crawl:</source>
        <translation>Probleme seit der früheren Analyse:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>What changed per URL:</source>
        <translation>Was sich je URL geändert hat:</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Behoben</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
</context>
<context>
    <name>TIssuesView</name>
    <message>
        <source>The earlier crawl could not be audited.</source>
        <translation>Die frühere Analyse konnte nicht auditiert werden.</translation>
    </message>
    <message>
        <source>Export issues</source>
        <translation>Probleme exportieren</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-Datei</translation>
    </message>
    <message>
        <source>Compare with an earlier crawl</source>
        <translation>Mit einer früheren Analyse vergleichen</translation>
    </message>
    <message>
        <source>Result database file</source>
        <translation>Analysedatenbank</translation>
    </message>
    <message>
        <source>Select an issue type to see what it means and where it was found.</source>
        <translation>Wählen Sie eine Problemart, um zu sehen, was sie bedeutet und wo sie gefunden wurde.</translation>
    </message>
    <message>
        <source>Auditing the crawl ...</source>
        <translation>Audit der Analyse läuft ...</translation>
    </message>
    <message>
        <source>Auditing the earlier crawl ...</source>
        <translation>Audit der früheren Analyse läuft ...</translation>
    </message>
    <message>
        <source>The audit could not be run: %1</source>
        <translation>Das Audit war nicht möglich: %1</translation>
    </message>
    <message>
        <source>%1 issue type(s) found in %2 URLs</source>
        <translation>%1 Problemart(en) in %2 URLs gefunden</translation>
    </message>
    <message>
        <source>The audit follows when a crawl ends or a result file is opened.</source>
        <translation>Das Audit folgt, wenn eine Analyse endet oder eine Analysedatenbank geöffnet wird.</translation>
    </message>
    <message>
        <source>%1 link(s); double-click a page to see its link data:</source>
        <translation>%1 Link(s); Doppelklick auf eine Seite zeigt ihre Linkdaten:</translation>
    </message>
    <message>
        <source>%1 URL(s); double-click one to see its link data:</source>
        <translation>%1 URL(s); Doppelklick auf eine URL zeigt ihre Linkdaten:</translation>
    </message>
    <message>
        <source>Export issues ...</source>
        <translation>Probleme exportieren ...</translation>
    </message>
    <message>
        <source>Saves every issue found with its URLs as a CSV file.</source>
        <translation>Speichert jedes gefundene Problem mit seinen URLs als CSV-Datei.</translation>
    </message>
    <message>
        <source>Compare with an earlier crawl ...</source>
        <translation>Mit einer früheren Analyse vergleichen ...</translation>
    </message>
    <message>
        <source>Shows which issues are new, fixed or unchanged since an earlier crawl of the site.</source>
        <translation>Zeigt, welche Probleme seit einer früheren Analyse der Website neu, behoben oder unverändert sind.</translation>
    </message>
    <message>
        <source>The file "%1" cannot be written: %2</source>
        <translation>Die Datei "%1" kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 finding(s) written to "%2".</source>
        <translation>%1 Fund(e) in "%2" geschrieben.</translation>
    </message>
    <message>
        <source>Choose the result file of another crawl to compare with.</source>
        <translation>Wählen Sie zum Vergleich die Analysedatenbank einer anderen Analyse.</translation>
    </message>
</context>
<context>
    <name>TResultFilterBar</name>
    <message>
        <source>Issue: %1</source>
        <translation>Problem: %1</translation>
    </message>
    <message>
        <source>Show the URLs of every issue again</source>
        <translation>Wieder die URLs aller Probleme zeigen</translation>
    </message>
</context>
<context>
    <name>TfrmQuillet</name>
    <message>
        <source>Issues</source>
        <translation>Probleme</translation>
    </message>
    <message>
        <source>Shows the problems the site audit found in the crawl: broken links, missing titles, redirects and more.</source>
        <translation>Zeigt die Probleme, die das Audit der Website in der Analyse gefunden hat: defekte Links, fehlende Titel, Weiterleitungen und mehr.</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>The site audit names the pages and images beyond these limits. The lengths of titles and descriptions follow the length rules of the analysis.</source>
        <translation>Das Audit nennt die Seiten und Bilder jenseits dieser Grenzen. Die Längen von Titeln und Beschreibungen folgen den Längenregeln der Analyse.</translation>
    </message>
    <message>
        <source>Deepest click depth from the start page</source>
        <translation>Größte Klicktiefe ab der Startseite</translation>
    </message>
    <message>
        <source>Slow page: analysis time above</source>
        <translation>Langsame Seite: Analysezeit über</translation>
    </message>
    <message>
        <source>Large page: HTML above</source>
        <translation>Große Seite: HTML über</translation>
    </message>
    <message>
        <source>Large image: file above</source>
        <translation>Großes Bild: Datei über</translation>
    </message>
    <message>
        <source>Audit</source>
        <translation>Audit</translation>
    </message>
    <message>
        <source>clicks</source>
        <translation>Klicks</translation>
    </message>
</context>
<context>
    <name>TfrmHelp</name>
    <message>
        <source>Issues</source>
        <translation>Probleme</translation>
    </message>
</context>
</TS>
