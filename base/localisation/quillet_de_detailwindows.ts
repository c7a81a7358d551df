<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TfrmExtendedDomainData</name>
    <message>
        <source>Google does not support the external PageRank and will only use the PageRank for internal purposes.</source>
        <translation>Google unterstützt den externen PageRank nicht mehr und verwendet den PageRank nur noch für interne Zwecke.</translation>
    </message>
    <message>
        <source>Extended domain data</source>
        <translation>Erweiterte Domaindaten</translation>
    </message>
    <message>
        <source>Domain information</source>
        <translation>Domaininformationen</translation>
    </message>
    <message>
        <source>Domain statistics</source>
        <translation>Domainstatistik</translation>
    </message>
    <message>
        <source>Google PageRank distribution</source>
        <translation>Google PageRank Verteilung</translation>
    </message>
    <message>
        <source>HTTP status code distribution</source>
        <translation>HTTP Statuscode Verteilung</translation>
    </message>
    <message>
        <source>H tag distribution</source>
        <translation>H Tag Verteilung</translation>
    </message>
    <message>
        <source>Robots.txt</source>
        <translation>Robots.txt</translation>
    </message>
    <message>
        <source>Humans.txt</source>
        <translation>Humans.txt</translation>
    </message>
    <message>
        <source>Sitemap(s)</source>
        <translation>Sitemap(s)</translation>
    </message>
    <message>
        <source>Server GEO IP Information</source>
        <translation>Server GEO IP Informationen</translation>
    </message>
    <message>
        <source>Reverse DNS LookUp</source>
        <translation>Reverse DNS LookUp</translation>
    </message>
    <message>
        <source>Favicon</source>
        <translation>Favicon</translation>
    </message>
    <message>
        <source>Mobile touch icon</source>
        <translation>Mobile Touch Icon</translation>
    </message>
    <message>
        <source>The global information about the domain: its host, addresses, name server and mail servers.</source>
        <translation>Die globalen Informationen zur Domain: Host, Adressen, Nameserver und Mailserver.</translation>
    </message>
    <message>
        <source>The site-wide counters of the analysis: title, description and keywords tags, linkage, META tags, HTML / CSS and feeds.</source>
        <translation>Die domainweiten Zähler der Analyse: Title, Description und Keywords Tags, Verlinkung, META Tags, HTML / CSS und Feeds.</translation>
    </message>
    <message>
        <source>The distribution of the PageRank values of the URLs of the domain.</source>
        <translation>Die Verteilung der PageRank Werte der URLs der Domain.</translation>
    </message>
    <message>
        <source>The distribution of the HTTP status codes of the URLs of the domain.</source>
        <translation>Die Verteilung der HTTP Statuscodes der URLs der Domain.</translation>
    </message>
    <message>
        <source>The distribution of the H1 to H6 tags in the domain.</source>
        <translation>Die Verteilung der H1 bis H6 Tags in der Domain.</translation>
    </message>
    <message>
        <source>The robots.txt file is located in the root of the domain and tells search engines and other robots which parts of the domain they may visit.</source>
        <translation>Die Datei robots.txt liegt im Stammverzeichnis der Domain und teilt Suchmaschinen und anderen Robots mit, welche Teile der Domain sie besuchen dürfen.</translation>
    </message>
    <message>
        <source>The humans.txt file is located in the root of the domain and contains data about the owners, developers, the team and other stuff like credits and thanks.</source>
        <translation>Die Datei humans.txt liegt im Stammverzeichnis der Domain und enthält Angaben zu den Betreibern, Entwicklern, dem Team und weiteres wie Danksagungen.</translation>
    </message>
    <message>
        <source>The sitemaps of the domain.</source>
        <translation>Die Sitemaps der Domain.</translation>
    </message>
    <message>
        <source>Where the server of the domain is located, by its IP address.</source>
        <translation>Wo der Server der Domain steht, ermittelt über seine IP Adresse.</translation>
    </message>
    <message>
        <source>The whois answer for the host of the domain.</source>
        <translation>Die Whois Antwort für den Host der Domain.</translation>
    </message>
    <message>
        <source>The favicon of the domain, shown in the address bar and the bookmarks of a browser.</source>
        <translation>Das Favicon der Domain, das ein Browser in der Adresszeile und bei den Lesezeichen zeigt.</translation>
    </message>
    <message>
        <source>The icon of the domain that mobile devices show on their home screen.</source>
        <translation>Das Icon der Domain, das mobile Geräte auf ihrem Startbildschirm zeigen.</translation>
    </message>
    <message>
        <source>global informations</source>
        <translation>globale Informationen</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Analysis timestamp:</source>
        <translation>Zeitpunkt der Analyse:</translation>
    </message>
    <message>
        <source>Protocol:</source>
        <translation>Protokoll:</translation>
    </message>
    <message>
        <source>Hostname:</source>
        <translation>Hostname:</translation>
    </message>
    <message>
        <source>URL name:</source>
        <translation>URL Name:</translation>
    </message>
    <message>
        <source>URL with www:</source>
        <translation>URL mit www:</translation>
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
        <source>Nameserver:</source>
        <translation>Nameserver:</translation>
    </message>
    <message>
        <source>CPU:</source>
        <translation>CPU:</translation>
    </message>
    <message>
        <source>OS:</source>
        <translation>Betriebssystem:</translation>
    </message>
    <message>
        <source>HTTP status code</source>
        <translation>HTTP Statuscode</translation>
    </message>
    <message>
        <source>Responsible email:</source>
        <translation>Verantwortliche E-Mail:</translation>
    </message>
    <message>
        <source>Error email:</source>
        <translation>Fehler E-Mail:</translation>
    </message>
    <message>
        <source>EMail server:</source>
        <translation>E-Mail Server:</translation>
    </message>
    <message>
        <source>PageRank</source>
        <translation>PageRank</translation>
    </message>
    <message>
        <source>Analysis time:</source>
        <translation>Analysedauer:</translation>
    </message>
    <message>
        <source>Title Tag</source>
        <translation>Title Tag</translation>
    </message>
    <message>
        <source>Description Tag</source>
        <translation>Description Tag</translation>
    </message>
    <message>
        <source>Keywords Tag</source>
        <translation>Keywords Tag</translation>
    </message>
    <message>
        <source>internal / external linkage</source>
        <translation>interne / externe Verlinkung</translation>
    </message>
    <message>
        <source>META Tags</source>
        <translation>META Tags</translation>
    </message>
    <message>
        <source>HTML / CSS</source>
        <translation>HTML / CSS</translation>
    </message>
    <message>
        <source>Feeds</source>
        <translation>Feeds</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Country code:</source>
        <translation>Ländercode:</translation>
    </message>
    <message>
        <source>Country name:</source>
        <translation>Land:</translation>
    </message>
    <message>
        <source>Region code:</source>
        <translation>Region:</translation>
    </message>
    <message>
        <source>City:</source>
        <translation>Stadt:</translation>
    </message>
    <message>
        <source>Postal code:</source>
        <translation>Postleitzahl:</translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation>Breitengrad:</translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation>Längengrad:</translation>
    </message>
    <message>
        <source>Timezone offset:</source>
        <translation>Zeitzonenabstand:</translation>
    </message>
    <message>
        <source>Server GEO IP map</source>
        <translation>Server GEO IP Karte</translation>
    </message>
    <message>
        <source>Map data © OpenStreetMap contributors</source>
        <translation>Kartendaten © OpenStreetMap Mitwirkende</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Höhe:</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Browse URL in default browser</source>
        <translation>URL im Standardbrowser öffnen</translation>
    </message>
    <message>
        <source>Show/Edit source code</source>
        <translation>Quelltext anzeigen/bearbeiten</translation>
    </message>
    <message>
        <source>Source from database</source>
        <translation>Quelltext aus der Datenbank</translation>
    </message>
    <message>
        <source>actual Source from URL</source>
        <translation>aktueller Quelltext der URL</translation>
    </message>
    <message>
        <source>Create report</source>
        <translation>Bericht erstellen</translation>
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
        <source>H%1 Tags</source>
        <translation>H%1 Tags</translation>
    </message>
    <message>
        <source>URLs with Title Tag:</source>
        <translation>URLs mit Title Tag:</translation>
    </message>
    <message>
        <source>URLs without Title Tag:</source>
        <translation>URLs ohne Title Tag:</translation>
    </message>
    <message>
        <source>URLs with too long Title Tag:</source>
        <translation>URLs mit zu langem Title Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Title Tag:</source>
        <translation>URLs mit zu kurzem Title Tag:</translation>
    </message>
    <message>
        <source>URLs with Description Tag:</source>
        <translation>URLs mit Description Tag:</translation>
    </message>
    <message>
        <source>URLs without Description Tag:</source>
        <translation>URLs ohne Description Tag:</translation>
    </message>
    <message>
        <source>URLs with too long Description Tag:</source>
        <translation>URLs mit zu langem Description Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Description Tag:</source>
        <translation>URLs mit zu kurzem Description Tag:</translation>
    </message>
    <message>
        <source>URLs with Keywords Tag:</source>
        <translation>URLs mit Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs without Keywords Tag:</source>
        <translation>URLs ohne Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs with too long Keywords Tag:</source>
        <translation>URLs mit zu langem Keywords Tag:</translation>
    </message>
    <message>
        <source>URLs with too short Keywords Tag:</source>
        <translation>URLs mit zu kurzem Keywords Tag:</translation>
    </message>
    <message>
        <source>External linkage in the domain:</source>
        <translation>Externe Verlinkung in der Domain:</translation>
    </message>
    <message>
        <source>URLs with a Canonical URL Tag:</source>
        <translation>URLs mit Canonical URL Tag:</translation>
    </message>
    <message>
        <source>URLs with an Alternate Tag:</source>
        <translation>URLs mit Alternate Tag:</translation>
    </message>
    <message>
        <source>URLs with a Refresh Tag:</source>
        <translation>URLs mit Refresh Tag:</translation>
    </message>
    <message>
        <source>URLs with a Robots Tag containing &apos;NoIndex&apos;:</source>
        <translation>URLs mit einem Robots Tag mit &apos;NoIndex&apos;:</translation>
    </message>
    <message>
        <source>URLs with a Robots Tag containing &apos;NoFollow&apos;:</source>
        <translation>URLs mit einem Robots Tag mit &apos;NoFollow&apos;:</translation>
    </message>
    <message>
        <source>Inline CSS usage in the domain:</source>
        <translation>Inline CSS Verwendung in der Domain:</translation>
    </message>
    <message>
        <source>URLs containing a Feed</source>
        <translation>URLs mit einem Feed</translation>
    </message>
    <message>
        <source>gray scale (black/white)</source>
        <translation>Graustufen (schwarz/weiß)</translation>
    </message>
    <message>
        <source>color (palette)</source>
        <translation>Farbe (Palette)</translation>
    </message>
    <message>
        <source>gray scale (256 levels)</source>
        <translation>Graustufen (256 Stufen)</translation>
    </message>
    <message>
        <source>gray scale (65536 levels)</source>
        <translation>Graustufen (65536 Stufen)</translation>
    </message>
    <message>
        <source>RGB 24 bit (8 bit per channel)</source>
        <translation>RGB 24 Bit (8 Bit pro Kanal)</translation>
    </message>
    <message>
        <source>RGB 48 bit (16 bit per channel)</source>
        <translation>RGB 48 Bit (16 Bit pro Kanal)</translation>
    </message>
    <message>
        <source>RGB 32 bit (8 bit per channel)</source>
        <translation>RGB 32 Bit (8 Bit pro Kanal)</translation>
    </message>
</context>
<context>
    <name>TfrmExtendedLinkData</name>
    <message>
        <source>Google does not support the external PageRank and will only use the PageRank for internal purposes.</source>
        <translation>Google unterstützt den externen PageRank nicht mehr und verwendet den PageRank nur noch für interne Zwecke.</translation>
    </message>
    <message>
        <source>Link distribution</source>
        <translation>Linkverteilung</translation>
    </message>
    <message>
        <source>URL H tag distribution</source>
        <translation>URL H Tag Verteilung</translation>
    </message>
    <message>
        <source>Internal links</source>
        <translation>Interne Links</translation>
    </message>
    <message>
        <source>External links</source>
        <translation>Externe Links</translation>
    </message>
    <message>
        <source>H%1 Tags</source>
        <translation>H%1 Tags</translation>
    </message>
    <message>
        <source>Extended link data</source>
        <translation>Erweiterte Linkdaten</translation>
    </message>
    <message>
        <source>Link data</source>
        <translation>Linkdaten</translation>
    </message>
    <message>
        <source>Link source</source>
        <translation>Linkquelle</translation>
    </message>
    <message>
        <source>Image info</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <source>META keywords</source>
        <translation>META Keywords</translation>
    </message>
    <message>
        <source>referring URLs</source>
        <translation>verweisende URLs</translation>
    </message>
    <message>
        <source>linked URLs</source>
        <translation>verlinkte URLs</translation>
    </message>
    <message>
        <source>META tags</source>
        <translation>META Tags</translation>
    </message>
    <message>
        <source>Redirections</source>
        <translation>Weiterleitungen</translation>
    </message>
    <message>
        <source>Connection protocol</source>
        <translation>Verbindungsprotokoll</translation>
    </message>
    <message>
        <source>The global data of the URL, its linkage and the analysis of its fetch.</source>
        <translation>Die globalen Daten der URL, ihre Verlinkung und die Analyse ihres Abrufs.</translation>
    </message>
    <message>
        <source>The META information and the content information of the URL.</source>
        <translation>Die META Informationen und die Inhaltsinformationen der URL.</translation>
    </message>
    <message>
        <source>The snippet of source code through which the URL was found.</source>
        <translation>Der Quelltextausschnitt, über den die URL gefunden wurde.</translation>
    </message>
    <message>
        <source>The attributes of the image link through which the image was found.</source>
        <translation>Die Attribute des Bildlinks, über den das Bild gefunden wurde.</translation>
    </message>
    <message>
        <source>The distribution of the internal and external links of the URL.</source>
        <translation>Die Verteilung der internen und externen Links der URL.</translation>
    </message>
    <message>
        <source>The keywords of the META keywords tag of the URL, one per line.</source>
        <translation>Die Keywords des META Keywords Tags der URL, eines pro Zeile.</translation>
    </message>
    <message>
        <source>This is the list of all URLs that link to this URL.</source>
        <translation>Dies ist die Liste aller URLs, die auf diese URL verweisen.</translation>
    </message>
    <message>
        <source>This is the list of all URLs this URL links to.</source>
        <translation>Dies ist die Liste aller URLs, auf die diese URL verweist.</translation>
    </message>
    <message>
        <source>The distribution of the H1 to H6 tags of the URL.</source>
        <translation>Die Verteilung der H1 bis H6 Tags der URL.</translation>
    </message>
    <message>
        <source>This is the complete list of all META tags of the URL.</source>
        <translation>Dies ist die vollständige Liste aller META Tags der URL.</translation>
    </message>
    <message>
        <source>This is the list of all redirections that were followed to fetch the URL.</source>
        <translation>Dies ist die Liste aller Weiterleitungen, denen beim Abruf der URL gefolgt wurde.</translation>
    </message>
    <message>
        <source>This is the protocol of the connection through which the URL was fetched.</source>
        <translation>Dies ist das Protokoll der Verbindung, über die die URL abgerufen wurde.</translation>
    </message>
    <message>
        <source>Global information</source>
        <translation>Globale Informationen</translation>
    </message>
    <message>
        <source>Linkage information</source>
        <translation>Verlinkungsinformationen</translation>
    </message>
    <message>
        <source>Analysis information</source>
        <translation>Analyseinformationen</translation>
    </message>
    <message>
        <source>META information</source>
        <translation>META Informationen</translation>
    </message>
    <message>
        <source>Content information</source>
        <translation>Inhaltsinformationen</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>MIME Typ</translation>
    </message>
    <message>
        <source>HTTP status code</source>
        <translation>HTTP Statuscode</translation>
    </message>
    <message>
        <source>Last updated</source>
        <translation>Zuletzt aktualisiert</translation>
    </message>
    <message>
        <source>PageRank</source>
        <translation>PageRank</translation>
    </message>
    <message>
        <source>Root URL</source>
        <translation>Start URL</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lage</translation>
    </message>
    <message>
        <source>Feed</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>Referring links</source>
        <translation>Verweisende Links</translation>
    </message>
    <message>
        <source>Analysis time</source>
        <translation>Analysezeit</translation>
    </message>
    <message>
        <source>Request timestamp</source>
        <translation>Zeitpunkt der Anfrage</translation>
    </message>
    <message>
        <source>Retries</source>
        <translation>Versuche</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Title tag</source>
        <translation>Title Tag</translation>
    </message>
    <message>
        <source>Follow tag</source>
        <translation>Follow Tag</translation>
    </message>
    <message>
        <source>META Description</source>
        <translation>META Description</translation>
    </message>
    <message>
        <source>DOC type</source>
        <translation>DOC Typ</translation>
    </message>
    <message>
        <source>Base Tag</source>
        <translation>Base Tag</translation>
    </message>
    <message>
        <source>Robots Tag</source>
        <translation>Robots Tag</translation>
    </message>
    <message>
        <source>Site size</source>
        <translation>Seitengröße</translation>
    </message>
    <message>
        <source>Image URL:</source>
        <translation>Bild URL:</translation>
    </message>
    <message>
        <source>Image URL title tag:</source>
        <translation>Title Tag der Bild URL:</translation>
    </message>
    <message>
        <source>Image URL alt tag:</source>
        <translation>Alt Tag der Bild URL:</translation>
    </message>
    <message>
        <source>Image URL style tag:</source>
        <translation>Style Tag der Bild URL:</translation>
    </message>
    <message>
        <source>Image URL width tag:</source>
        <translation>Width Tag der Bild URL:</translation>
    </message>
    <message>
        <source>Image URL height tag:</source>
        <translation>Height Tag der Bild URL:</translation>
    </message>
    <message>
        <source>Link text</source>
        <translation>Linktext</translation>
    </message>
    <message>
        <source>Link title tag</source>
        <translation>Link Title Tag</translation>
    </message>
    <message>
        <source>Link rel tag</source>
        <translation>Link Rel Tag</translation>
    </message>
    <message>
        <source>META tag name</source>
        <translation>META Tag Name</translation>
    </message>
    <message>
        <source>META tag content</source>
        <translation>META Tag Inhalt</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Connection protocol entry</source>
        <translation>Eintrag des Verbindungsprotokolls</translation>
    </message>
    <message>
        <source>Browse URL in default browser</source>
        <translation>URL im Standardbrowser öffnen</translation>
    </message>
    <message>
        <source>Show/Edit source code</source>
        <translation>Quelltext anzeigen/bearbeiten</translation>
    </message>
    <message>
        <source>Source from database</source>
        <translation>Quelltext aus der Datenbank</translation>
    </message>
    <message>
        <source>actual Source from URL</source>
        <translation>aktueller Quelltext der URL</translation>
    </message>
    <message>
        <source>Create report</source>
        <translation>Bericht erstellen</translation>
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
        <source>Internal link</source>
        <translation>Interner Link</translation>
    </message>
    <message>
        <source>External link</source>
        <translation>Externer Link</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
</TS>
