// Makes the user manual (one PDF) from the help pages, so that the manual
// and the pages never say different things.
//
//   quorvik_manual <help folder> <output.pdf>
//
// The order of the chapters and sections is that of the contents page
// (help_index.html): each <h2> there opens a chapter and each link to a
// page ending in ".html" adds that page as a section. The manual starts
// with a table of contents that gives the page of every chapter and section.

#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Section {
  QString title;
  QString body;  // the page's body, ready to go into the manual
};
struct Chapter {
  QString title;
  std::vector<Section> sections;
};

int fail(const QString& message) {
  std::fprintf(stderr, "quorvik_manual: %s\n", qPrintable(message));
  return 1;
}

bool readText(const QString& path, QString* text) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  *text = QString::fromUtf8(f.readAll());
  return true;
}

QString plain(QString html) {
  html.remove(QRegularExpression("<[^>]*>"));
  html.replace("&gt;", ">").replace("&lt;", "<").replace("&nbsp;", " ").replace("&amp;", "&");
  return html.simplified();
}

// The page's body without its own heading and navigation, its headings one
// level down so that they sit under the section's title.
bool pageSection(const QString& folder, const QString& file, Section* s, QString* why) {
  QString html;
  if (!readText(folder + "/" + file, &html)) {
    *why = "cannot read " + file;
    return false;
  }
  const auto opt = QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption;
  const auto h1 = QRegularExpression("<h1[^>]*>(.*?)</h1>", opt).match(html);
  const auto body = QRegularExpression("<body[^>]*>(.*)</body>", opt).match(html);
  if (!h1.hasMatch() || !body.hasMatch()) {
    *why = file + " has no <h1> or no <body>";
    return false;
  }
  s->title = plain(h1.captured(1));
  QString b = body.captured(1);
  b.remove(QRegularExpression("<h1[^>]*>.*?</h1>", opt));
  b.remove(QRegularExpression("<p class=\"nav\">.*?</p>", opt));
  b.replace(QRegularExpression("<(/?)h3", QRegularExpression::CaseInsensitiveOption), "<\\1h4");
  b.replace(QRegularExpression("<(/?)h2", QRegularExpression::CaseInsensitiveOption), "<\\1h3");
  // Links between pages mean nothing on paper: keep their words.
  b.replace(QRegularExpression("<a [^>]*>(.*?)</a>", opt), "\\1");
  s->body = b;
  return true;
}

QString manualHtml(const std::vector<Chapter>& chapters, const std::vector<int>& pages) {
  QString h = "<p class=\"cover\">Quorvik</p><p class=\"subtitle\">User Manual</p>";
  h += "<h2 class=\"toc\">Contents</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">";
  size_t n = 0;
  for (size_t c = 0; c < chapters.size(); ++c) {
    h += QString("<tr><td class=\"tocchapter\">%1 %2</td><td align=\"right\" class=\"tocchapter\">%3</td></tr>")
             .arg(c + 1)
             .arg(chapters[c].title.toHtmlEscaped())
             .arg(pages.empty() ? 0 : pages[n]);
    ++n;
    for (size_t s = 0; s < chapters[c].sections.size(); ++s, ++n)
      h += QString("<tr><td>&nbsp;&nbsp;&nbsp;&nbsp;%1.%2 %3</td><td align=\"right\">%4</td></tr>")
               .arg(c + 1)
               .arg(s + 1)
               .arg(chapters[c].sections[s].title.toHtmlEscaped())
               .arg(pages.empty() ? 0 : pages[n]);
  }
  h += "</table>";
  for (size_t c = 0; c < chapters.size(); ++c) {
    h += QString("<h1 style=\"page-break-before: always\">%1 %2</h1>").arg(c + 1).arg(chapters[c].title.toHtmlEscaped());
    for (size_t s = 0; s < chapters[c].sections.size(); ++s)
      h += QString("<h2>%1.%2 %3</h2>").arg(c + 1).arg(s + 1).arg(chapters[c].sections[s].title.toHtmlEscaped()) +
           chapters[c].sections[s].body;
  }
  return h;
}

const char* const styleSheet =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; }"
    "p.cover { font-size: 28pt; font-weight: bold; margin-top: 200px; }"
    "p.subtitle { font-size: 18pt; margin-bottom: 60px; }"
    "h1 { font-size: 20pt; } h2 { font-size: 14pt; margin-top: 18px; } h3 { font-size: 11pt; }"
    "td.tocchapter { font-weight: bold; }"
    ".menu { font-weight: bold; } kbd { font-family: 'DejaVu Sans Mono', monospace; }"
    "pre { font-family: 'DejaVu Sans Mono', monospace; font-size: 9pt; }";

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return fail("usage: quorvik_manual <help folder> <output.pdf>");
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);

  QString index;
  if (!readText(folder + "/help_index.html", &index)) return fail("cannot read help_index.html");
  std::vector<Chapter> chapters;
  QRegularExpression item("<h2[^>]*>(.*?)</h2>|<a href=\"([a-z0-9_]+\\.html)\"",
                          QRegularExpression::DotMatchesEverythingOption);
  for (auto it = item.globalMatch(index); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      chapters.push_back({plain(m.captured(1)), {}});
      continue;
    }
    if (chapters.empty()) return fail("a page is listed before the first chapter");
    Section s;
    QString why;
    if (!pageSection(folder, m.captured(2), &s, &why)) return fail(why);
    chapters.back().sections.push_back(s);
  }
  if (chapters.empty()) return fail("help_index.html lists no chapter");

  QPdfWriter writer(out);
  writer.setTitle("Quorvik User Manual");
  writer.setCreator("Quorvik");
  writer.setResolution(96);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                   QPageLayout::Millimeter));
  const QRectF paint = writer.pageLayout().paintRectPixels(writer.resolution());
  const double footer = 30;
  const QSizeF pageSize(paint.width(), paint.height() - footer);

  QTextDocument doc;
  doc.setDefaultStyleSheet(styleSheet);
  doc.setDocumentMargin(0);
  doc.setPageSize(pageSize);
  doc.setBaseUrl(QUrl::fromLocalFile(folder + "/"));
  // The pictures of the pages, read here so that a missing one fails the build.
  std::map<QString, QSize> pictureSizes;
  const auto addPictures = [&](const QString& html, QString* why) {
    QRegularExpression img("<img [^>]*src=\"([^\"]+)\"");
    for (auto it = img.globalMatch(html); it.hasNext();) {
      const QString src = it.next().captured(1);
      QImage image(folder + "/" + src);
      if (image.isNull()) {
        *why = "cannot read the picture " + src;
        return false;
      }
      doc.addResource(QTextDocument::ImageResource, QUrl(src), image);
      pictureSizes[src] = image.size();
    }
    return true;
  };
  // A picture wider than the page is shrunk to the page's width.
  const auto fitPictures = [&](QString html) {
    for (const auto& [src, size] : pictureSizes) {
      if (size.width() <= pageSize.width()) continue;
      html.replace("src=\"" + src + "\"",
                   QString("width=\"%1\" src=\"%2\"").arg(static_cast<int>(pageSize.width())).arg(src));
    }
    return html;
  };

  // Laid out twice: the first pass finds the page of every heading, the
  // second writes those pages into the contents (which keeps its size).
  std::vector<int> pages;
  for (int pass = 0; pass < 2; ++pass) {
    const QString html = manualHtml(chapters, pages);
    QString why;
    if (pass == 0 && !addPictures(html, &why)) return fail(why);
    doc.setHtml(fitPictures(html));
    pages.clear();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      const int level = b.blockFormat().headingLevel();
      if (level != 1 && level != 2) continue;
      const double top = doc.documentLayout()->blockBoundingRect(b).top();
      pages.push_back(static_cast<int>(std::floor(top / pageSize.height())) + 1);
    }
    // The contents heading is a level-2 heading too: drop it.
    if (!pages.empty()) pages.erase(pages.begin());
  }

  QPainter painter;
  if (!painter.begin(&writer)) return fail("cannot write " + out);
  const int pageCount = doc.pageCount();
  for (int p = 0; p < pageCount; ++p) {
    if (p > 0) writer.newPage();
    painter.save();
    painter.translate(0, -p * pageSize.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, p * pageSize.height(), pageSize.width(), pageSize.height());
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
    if (p > 0)
      painter.drawText(QRectF(0, paint.height() - footer + 10, pageSize.width(), footer - 10),
                       Qt::AlignHCenter | Qt::AlignBottom, QString::number(p + 1));
  }
  if (!painter.end()) return fail("cannot finish " + out);
  if (QFileInfo(out).size() <= 0) return fail("wrote an empty " + out);
  return 0;
}
