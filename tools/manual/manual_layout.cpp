#include "manual_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace qvmanual {
namespace {

struct Section {
  QString title;
  QString body;  // the page's body, ready to go into the manual
};
struct Chapter {
  QString title;
  std::vector<Section> sections;
};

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

// The top of a line of a block in the document's coordinates; -1 when the
// block is laid out without lines. A block in a table is placed relative to
// its cell: the top of the document layout's rectangle of the block is the
// block's origin in the document (lines moved to a new page lie below it).
double lineTop(const QTextDocument& doc, const QTextBlock& b, int line) {
  const QTextLayout* l = b.layout();
  if (!l || l->lineCount() == 0) return -1;
  if (line < 0) line = l->lineCount() - 1;
  return doc.documentLayout()->blockBoundingRect(b).top() + l->lineAt(line).y();
}
double firstLineTop(const QTextDocument& doc, const QTextBlock& b) { return lineTop(doc, b, 0); }
double lastLineTop(const QTextDocument& doc, const QTextBlock& b) { return lineTop(doc, b, -1); }

int pageAt(const QTextDocument& doc, double y) { return static_cast<int>(std::floor(y / doc.pageSize().height())); }

bool isHeading(const QTextBlock& b) { return b.blockFormat().headingLevel() > 0; }

// The block after a heading that holds its text: the next block with a line.
QTextBlock textAfter(const QTextDocument& doc, QTextBlock b) {
  for (b = b.next(); b.isValid(); b = b.next())
    if (firstLineTop(doc, b) >= 0 && !b.text().trimmed().isEmpty()) return b;
  return QTextBlock();
}

// Whether a heading's text begins on a later page than the heading; a run of
// headings is judged at its last one.
bool alone(const QTextDocument& doc, const QTextBlock& b) {
  if (!isHeading(b) || lastLineTop(doc, b) < 0) return false;
  const QTextBlock t = textAfter(doc, b);
  return t.isValid() && !isHeading(t) &&
         pageAt(doc, firstLineTop(doc, t)) != pageAt(doc, lastLineTop(doc, b));
}

}  // namespace

QSizeF paperSize() {
  const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                         QPageLayout::Millimeter);
  return page.paintRectPixels(kResolution).size();
}

QSizeF textPageSize() {
  const QSizeF paper = paperSize();
  return QSizeF(paper.width(), paper.height() - kFooter);
}

int pageOf(const QTextDocument& doc, int position) {
  doc.documentLayout()->documentSize();  // lays the whole document out
  return pageAt(doc, firstLineTop(doc, doc.findBlock(position)));
}

QStringList headingsAloneAtPageFoot(const QTextDocument& doc) {
  QStringList found;
  doc.documentLayout()->documentSize();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (alone(doc, b)) found << QString("%1 (page %2)").arg(b.text()).arg(pageAt(doc, lastLineTop(doc, b)) + 1);
  return found;
}

void keepHeadingsWithText(QTextDocument& doc) {
  // Each move can push later text down, so the search starts again after
  // every one; a heading moved once already stands at the top of a page.
  std::set<int> moved;
  for (bool again = true; again;) {
    again = false;
    doc.documentLayout()->documentSize();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (!alone(doc, b)) continue;
      // The headings straight before it go with it.
      QTextBlock first = b;
      for (QTextBlock p = b.previous(); p.isValid() && isHeading(p); p = p.previous()) first = p;
      if (!moved.insert(first.blockNumber()).second) continue;
      QTextBlockFormat f;
      f.setPageBreakPolicy(first.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(first).mergeBlockFormat(f);
      again = true;
      break;
    }
  }
}

void paintPage(QPainter& painter, const QTextDocument& doc, int page) {
  const QSizeF size = doc.pageSize();
  painter.save();
  // Only what lies on this page: a block that reaches over the page's edge
  // must not show again in the margin of the next one.
  painter.setClipRect(QRectF(QPointF(0, 0), size));
  painter.translate(0, -page * size.height());
  QAbstractTextDocumentLayout::PaintContext ctx;
  // A line that ends exactly on the page's edge touches the next page's
  // rectangle: the pixel kept free at both edges leaves it out there.
  ctx.clip = QRectF(0, page * size.height() + 1, size.width(), size.height() - 2);
  doc.documentLayout()->draw(&painter, ctx);
  painter.restore();
}

bool buildManual(const QString& folder, QTextDocument& doc, QString* why) {
  QString index;
  if (!readText(folder + "/help_index.html", &index)) {
    *why = "cannot read help_index.html";
    return false;
  }
  std::vector<Chapter> chapters;
  QRegularExpression item("<h2[^>]*>(.*?)</h2>|<a href=\"([a-z0-9_]+\\.html)\"",
                          QRegularExpression::DotMatchesEverythingOption);
  for (auto it = item.globalMatch(index); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      chapters.push_back({plain(m.captured(1)), {}});
      continue;
    }
    if (chapters.empty()) {
      *why = "a page is listed before the first chapter";
      return false;
    }
    Section s;
    if (!pageSection(folder, m.captured(2), &s, why)) return false;
    chapters.back().sections.push_back(s);
  }
  if (chapters.empty()) {
    *why = "help_index.html lists no chapter";
    return false;
  }

  const QSizeF pageSize = textPageSize();
  doc.setDefaultStyleSheet(styleSheet);
  doc.setDocumentMargin(0);
  doc.setPageSize(pageSize);
  doc.setBaseUrl(QUrl::fromLocalFile(folder + "/"));
  // The pictures of the pages, read here so that a missing one fails the build.
  std::map<QString, QSize> pictureSizes;
  const auto addPictures = [&](const QString& html) {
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
    if (pass == 0 && !addPictures(html)) return false;
    doc.setHtml(fitPictures(html));
    keepHeadingsWithText(doc);
    pages.clear();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      const int level = b.blockFormat().headingLevel();
      if (level != 1 && level != 2) continue;
      pages.push_back(pageAt(doc, firstLineTop(doc, b)) + 1);
    }
    // The contents heading is a level-2 heading too: drop it.
    if (!pages.empty()) pages.erase(pages.begin());
  }
  return true;
}

}  // namespace qvmanual
