<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>uAuditCatalogue</name>
    <message>
        <source>Broken internal links</source>
        <translation>Defekte interne Links</translation>
    </message>
    <message>
        <source>Links to pages of the site that answer with an error (4xx or 5xx). Visitors and search engines reach a dead end. Fix or remove each link on the pages listed, or make the target answer again.</source>
        <translation>Links auf Seiten der Website, die mit einem Fehler antworten (4xx oder 5xx). Besucher und Suchmaschinen landen in einer Sackgasse. Korrigieren oder entfernen Sie jeden Link auf den aufgeführten Seiten, oder sorgen Sie dafür, dass das Ziel wieder antwortet.</translation>
    </message>
    <message>
        <source>URLs without an answer</source>
        <translation>URLs ohne Antwort</translation>
    </message>
    <message>
        <source>URLs that gave no complete answer: the connection failed, timed out or broke off. The detail names the reason. Check the server and the address; a temporary failure may disappear on the next crawl.</source>
        <translation>URLs, die keine vollständige Antwort gaben: Die Verbindung schlug fehl, lief in eine Zeitüberschreitung oder brach ab. Das Detail nennt den Grund. Prüfen Sie Server und Adresse; ein vorübergehender Fehler kann beim nächsten Crawl verschwinden.</translation>
    </message>
    <message>
        <source>Redirect loops</source>
        <translation>Weiterleitungsschleifen</translation>
    </message>
    <message>
        <source>Redirects that lead back to a URL of their own chain, or a chain longer than the crawl follows: the page can never be reached. Make every redirect point straight at a page that answers.</source>
        <translation>Weiterleitungen, die zu einer URL ihrer eigenen Kette zurückführen, oder eine Kette, die länger ist, als der Crawl folgt: Die Seite ist nie erreichbar. Lassen Sie jede Weiterleitung direkt auf eine Seite zeigen, die antwortet.</translation>
    </message>
    <message>
        <source>Pages without a title</source>
        <translation>Seiten ohne Titel</translation>
    </message>
    <message>
        <source>HTML pages with no title tag or an empty one. Search engines show the title as the link of the result; write a short, unique title for every page.</source>
        <translation>HTML-Seiten ohne Title-Tag oder mit leerem Title-Tag. Suchmaschinen zeigen den Titel als Link des Suchergebnisses; schreiben Sie für jede Seite einen kurzen, eindeutigen Titel.</translation>
    </message>
    <message>
        <source>Broken external links</source>
        <translation>Defekte externe Links</translation>
    </message>
    <message>
        <source>Links to other sites that answer with an error (4xx or 5xx). Update the link to the new address or remove it.</source>
        <translation>Links auf andere Websites, die mit einem Fehler antworten (4xx oder 5xx). Ändern Sie den Link auf die neue Adresse oder entfernen Sie ihn.</translation>
    </message>
    <message>
        <source>Redirect chains</source>
        <translation>Weiterleitungsketten</translation>
    </message>
    <message>
        <source>Redirects that take two hops or more to reach their page. Each hop costs a request; point the first redirect straight at the final page.</source>
        <translation>Weiterleitungen, die zwei oder mehr Schritte bis zu ihrer Seite brauchen. Jeder Schritt kostet eine Anfrage; lassen Sie die erste Weiterleitung direkt auf die endgültige Seite zeigen.</translation>
    </message>
    <message>
        <source>Internal links to redirects</source>
        <translation>Interne Links auf Weiterleitungen</translation>
    </message>
    <message>
        <source>Links of the site that point at a URL which redirects. Link to the final address instead, so that no visitor or crawler takes the detour.</source>
        <translation>Links der Website, die auf eine weiterleitende URL zeigen. Verlinken Sie stattdessen die endgültige Adresse, damit kein Besucher und kein Crawler den Umweg nimmt.</translation>
    </message>
    <message>
        <source>Duplicate titles</source>
        <translation>Doppelte Titel</translation>
    </message>
    <message>
        <source>Several pages share one title (letter case and blanks ignored). Search engines cannot tell the pages apart by it; give each page its own title.</source>
        <translation>Mehrere Seiten teilen sich einen Titel (Groß-/Kleinschreibung und Leerzeichen nicht beachtet). Suchmaschinen können die Seiten daran nicht unterscheiden; geben Sie jeder Seite einen eigenen Titel.</translation>
    </message>
    <message>
        <source>Titles too long</source>
        <translation>Zu lange Titel</translation>
    </message>
    <message>
        <source>Titles longer than the length rule of the settings. Search engines cut long titles short; put the words that matter first and shorten the rest.</source>
        <translation>Titel, die länger sind als die Längenregel der Einstellungen. Suchmaschinen kürzen lange Titel; stellen Sie die wichtigen Wörter nach vorn und kürzen Sie den Rest.</translation>
    </message>
    <message>
        <source>Titles too short</source>
        <translation>Zu kurze Titel</translation>
    </message>
    <message>
        <source>Titles shorter than the length rule of the settings. A short title says little about the page; describe its content in a few more words.</source>
        <translation>Titel, die kürzer sind als die Längenregel der Einstellungen. Ein kurzer Titel sagt wenig über die Seite; beschreiben Sie ihren Inhalt mit ein paar Wörtern mehr.</translation>
    </message>
    <message>
        <source>Several title tags</source>
        <translation>Mehrere Title-Tags</translation>
    </message>
    <message>
        <source>Pages whose head holds more than one title tag. Search engines use only one of them; keep one.</source>
        <translation>Seiten, deren Head mehr als ein Title-Tag enthält. Suchmaschinen verwenden nur eines davon; behalten Sie eines.</translation>
    </message>
    <message>
        <source>Pages without a description</source>
        <translation>Seiten ohne Beschreibung</translation>
    </message>
    <message>
        <source>HTML pages with no description meta tag or an empty one. Search engines often show the description below the title; write one for every page.</source>
        <translation>HTML-Seiten ohne Description-Meta-Tag oder mit leerem. Suchmaschinen zeigen die Beschreibung oft unter dem Titel; schreiben Sie für jede Seite eine.</translation>
    </message>
    <message>
        <source>Duplicate descriptions</source>
        <translation>Doppelte Beschreibungen</translation>
    </message>
    <message>
        <source>Several pages share one description (letter case and blanks ignored). Give each page a description of its own content.</source>
        <translation>Mehrere Seiten teilen sich eine Beschreibung (Groß-/Kleinschreibung und Leerzeichen nicht beachtet). Geben Sie jeder Seite eine Beschreibung ihres eigenen Inhalts.</translation>
    </message>
    <message>
        <source>Several description tags</source>
        <translation>Mehrere Description-Tags</translation>
    </message>
    <message>
        <source>Pages with more than one description meta tag. Only one is used; keep one.</source>
        <translation>Seiten mit mehr als einem Description-Meta-Tag. Nur eines wird verwendet; behalten Sie eines.</translation>
    </message>
    <message>
        <source>Pages without an H1 heading</source>
        <translation>Seiten ohne H1-Überschrift</translation>
    </message>
    <message>
        <source>HTML pages without a first-level heading. The H1 tells visitors and search engines what the page is about; give every page one.</source>
        <translation>HTML-Seiten ohne Überschrift erster Ebene. Die H1 sagt Besuchern und Suchmaschinen, worum es auf der Seite geht; geben Sie jeder Seite eine.</translation>
    </message>
    <message>
        <source>Canonical to a redirect, an error or an uncrawled URL</source>
        <translation>Canonical auf eine Weiterleitung, einen Fehler oder eine nicht gecrawlte URL</translation>
    </message>
    <message>
        <source>Pages whose canonical link names a URL that redirects, answers with an error or was not crawled. Search engines may ignore such a canonical; point it at a page that answers 200.</source>
        <translation>Seiten, deren Canonical-Link eine URL nennt, die weiterleitet, mit einem Fehler antwortet oder nicht gecrawlt wurde. Suchmaschinen können einen solchen Canonical übergehen; lassen Sie ihn auf eine Seite zeigen, die mit 200 antwortet.</translation>
    </message>
    <message>
        <source>Sitemap URLs no page links to</source>
        <translation>Sitemap-URLs, auf die keine Seite verlinkt</translation>
    </message>
    <message>
        <source>URLs listed in a sitemap of the site that no crawled page links to (orphans). Visitors cannot reach them; link them from a page, or remove them from the sitemap if they are obsolete.</source>
        <translation>URLs aus einer Sitemap der Website, auf die keine gecrawlte Seite verlinkt (verwaiste Seiten). Besucher erreichen sie nicht; verlinken Sie sie von einer Seite, oder nehmen Sie sie aus der Sitemap, wenn sie veraltet sind.</translation>
    </message>
    <message>
        <source>Slow pages</source>
        <translation>Langsame Seiten</translation>
    </message>
    <message>
        <source>Pages whose answer took longer than the limit of the Audit settings. Slow pages lose visitors and rank lower; look at the server, caching and page weight.</source>
        <translation>Seiten, deren Antwort länger dauerte als die Grenze der Audit-Einstellungen. Langsame Seiten verlieren Besucher und ranken schlechter; prüfen Sie Server, Caching und Seitengewicht.</translation>
    </message>
    <message>
        <source>Mixed content</source>
        <translation>Gemischte Inhalte</translation>
    </message>
    <message>
        <source>Pages served over https that link to or embed http:// addresses. Browsers block or warn about insecure content; change the addresses to https://.</source>
        <translation>Über https ausgelieferte Seiten, die http://-Adressen verlinken oder einbetten. Browser blockieren unsichere Inhalte oder warnen davor; ändern Sie die Adressen auf https://.</translation>
    </message>
    <message>
        <source>Exact duplicate pages</source>
        <translation>Exakt doppelte Seiten</translation>
    </message>
    <message>
        <source>Pages with exactly the same content under different URLs. Keep one URL, redirect the others to it or name it as their canonical.</source>
        <translation>Seiten mit genau demselben Inhalt unter verschiedenen URLs. Behalten Sie eine URL und leiten Sie die anderen dorthin weiter oder nennen Sie sie als deren Canonical.</translation>
    </message>
    <message>
        <source>Redirects</source>
        <translation>Weiterleitungen</translation>
    </message>
    <message>
        <source>URLs that answer with a redirect (3xx). Redirects are fine for moved pages; the links of the site should name the final address.</source>
        <translation>URLs, die mit einer Weiterleitung antworten (3xx). Für verschobene Seiten sind Weiterleitungen richtig; die Links der Website sollten die endgültige Adresse nennen.</translation>
    </message>
    <message>
        <source>Descriptions too long</source>
        <translation>Zu lange Beschreibungen</translation>
    </message>
    <message>
        <source>Descriptions longer than the length rule of the settings. Search engines cut them short.</source>
        <translation>Beschreibungen, die länger sind als die Längenregel der Einstellungen. Suchmaschinen kürzen sie.</translation>
    </message>
    <message>
        <source>Descriptions too short</source>
        <translation>Zu kurze Beschreibungen</translation>
    </message>
    <message>
        <source>Descriptions shorter than the length rule of the settings. Say a little more about the page.</source>
        <translation>Beschreibungen, die kürzer sind als die Längenregel der Einstellungen. Sagen Sie etwas mehr über die Seite.</translation>
    </message>
    <message>
        <source>Pages with several H1 headings</source>
        <translation>Seiten mit mehreren H1-Überschriften</translation>
    </message>
    <message>
        <source>Pages with more than one first-level heading. One H1 per page makes its subject clear.</source>
        <translation>Seiten mit mehr als einer Überschrift erster Ebene. Eine H1 je Seite macht ihr Thema klar.</translation>
    </message>
    <message>
        <source>Pages excluded from indexing (noindex)</source>
        <translation>Von der Indexierung ausgeschlossene Seiten (noindex)</translation>
    </message>
    <message>
        <source>Pages that ask search engines not to index them, by a robots meta tag or an X-Robots-Tag header. Make sure each of them is meant to stay out of search results.</source>
        <translation>Seiten, die Suchmaschinen bitten, sie nicht zu indexieren, durch ein Robots-Meta-Tag oder einen X-Robots-Tag-Header. Stellen Sie sicher, dass jede von ihnen aus den Suchergebnissen herausbleiben soll.</translation>
    </message>
    <message>
        <source>Pages whose links are not followed (nofollow)</source>
        <translation>Seiten, deren Links nicht gefolgt wird (nofollow)</translation>
    </message>
    <message>
        <source>Pages that ask search engines not to follow their links, by a robots meta tag or an X-Robots-Tag header. Links from them pass no value.</source>
        <translation>Seiten, die Suchmaschinen bitten, ihren Links nicht zu folgen, durch ein Robots-Meta-Tag oder einen X-Robots-Tag-Header. Links von ihnen geben keinen Wert weiter.</translation>
    </message>
    <message>
        <source>Canonical pointing to another URL</source>
        <translation>Canonical auf eine andere URL</translation>
    </message>
    <message>
        <source>Pages whose canonical link names another URL: search engines index that URL instead. Right for copies of a page; a mistake anywhere else.</source>
        <translation>Seiten, deren Canonical-Link eine andere URL nennt: Suchmaschinen indexieren stattdessen jene URL. Richtig für Kopien einer Seite; überall sonst ein Fehler.</translation>
    </message>
    <message>
        <source>URLs blocked by robots.txt</source>
        <translation>Durch robots.txt gesperrte URLs</translation>
    </message>
    <message>
        <source>URLs the crawl did not fetch because the site's robots.txt forbids it. Search engines do not crawl them either; check that this is intended.</source>
        <translation>URLs, die der Crawl nicht abgerufen hat, weil die robots.txt der Website es verbietet. Suchmaschinen crawlen sie ebenfalls nicht; prüfen Sie, ob das beabsichtigt ist.</translation>
    </message>
    <message>
        <source>Pages missing from the sitemaps</source>
        <translation>In den Sitemaps fehlende Seiten</translation>
    </message>
    <message>
        <source>Pages of the site that are linked but not listed in any sitemap the site declares. Add them so that search engines learn of them.</source>
        <translation>Seiten der Website, die verlinkt sind, aber in keiner Sitemap stehen, die die Website angibt. Nehmen Sie sie auf, damit Suchmaschinen von ihnen erfahren.</translation>
    </message>
    <message>
        <source>Pages deep in the site</source>
        <translation>Tief liegende Seiten</translation>
    </message>
    <message>
        <source>Pages more clicks away from the start page than the limit of the Audit settings. Deep pages are found and crawled less often; link them from pages nearer the start.</source>
        <translation>Seiten, die mehr Klicks von der Startseite entfernt sind als die Grenze der Audit-Einstellungen. Tief liegende Seiten werden seltener gefunden und gecrawlt; verlinken Sie sie von Seiten näher am Start.</translation>
    </message>
    <message>
        <source>Large pages</source>
        <translation>Große Seiten</translation>
    </message>
    <message>
        <source>HTML pages larger than the limit of the Audit settings. Large pages load slowly, above all on mobile connections.</source>
        <translation>HTML-Seiten, die größer sind als die Grenze der Audit-Einstellungen. Große Seiten laden langsam, vor allem über mobile Verbindungen.</translation>
    </message>
    <message>
        <source>Large images</source>
        <translation>Große Bilder</translation>
    </message>
    <message>
        <source>Images larger than the limit of the Audit settings. Compress them or serve smaller sizes.</source>
        <translation>Bilder, die größer sind als die Grenze der Audit-Einstellungen. Komprimieren Sie sie oder liefern Sie kleinere Größen aus.</translation>
    </message>
    <message>
        <source>URLs with spaces</source>
        <translation>URLs mit Leerzeichen</translation>
    </message>
    <message>
        <source>URLs whose address holds spaces (or %20). They break when copied and look untidy; use hyphens.</source>
        <translation>URLs, deren Adresse Leerzeichen (oder %20) enthält. Sie brechen beim Kopieren und wirken unordentlich; verwenden Sie Bindestriche.</translation>
    </message>
    <message>
        <source>URLs with upper-case letters</source>
        <translation>URLs mit Großbuchstaben</translation>
    </message>
    <message>
        <source>URLs whose path holds capital letters. Paths are case-sensitive on most servers, so the same page may appear under two addresses; use lower case.</source>
        <translation>URLs, deren Pfad Großbuchstaben enthält. Auf den meisten Servern unterscheiden Pfade Groß- und Kleinschreibung, sodass dieselbe Seite unter zwei Adressen erscheinen kann; verwenden Sie Kleinbuchstaben.</translation>
    </message>
    <message>
        <source>URLs with underscores</source>
        <translation>URLs mit Unterstrichen</translation>
    </message>
    <message>
        <source>URLs whose path holds underscores. Search engines read hyphens as word separators, underscores not; prefer hyphens.</source>
        <translation>URLs, deren Pfad Unterstriche enthält. Suchmaschinen lesen Bindestriche als Worttrenner, Unterstriche nicht; bevorzugen Sie Bindestriche.</translation>
    </message>
    <message>
        <source>URLs with several slashes in a row</source>
        <translation>URLs mit mehreren Schrägstrichen hintereinander</translation>
    </message>
    <message>
        <source>URLs whose path holds two or more slashes in a row, often a fault of a relative link. The same page may appear under several addresses.</source>
        <translation>URLs, deren Pfad zwei oder mehr Schrägstriche hintereinander enthält, oft der Fehler eines relativen Links. Dieselbe Seite kann unter mehreren Adressen erscheinen.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
</context>
</TS>
