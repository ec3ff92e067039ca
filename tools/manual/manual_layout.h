// The user manual's layout: the document made from the help pages and the
// rules it keeps on paper. Shared by the manual generator and its tests.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QTextDocument;

namespace qvmanual {

// Dots per inch of the layout and the height kept free under the text for
// the page number.
inline constexpr int kResolution = 96;
inline constexpr double kFooter = 30;

// The A4 page with its margins, in layout pixels (the printable area).
QSizeF paperSize();
// The part of a page the text may fill: the printable area less the footer.
QSizeF textPageSize();

// Lays the manual out in `doc`: the contents with the page of every chapter
// and section, then the help pages in the order of the contents page
// (help_index.html), their pictures loaded from the folder. False with the
// reason when a page or picture cannot be read.
bool buildManual(const QString& helpFolder, QTextDocument& doc, QString* why);

// Moves every heading that would end a page, with the headings just before
// it, to the top of the next page, so that a heading always stands on the
// page of the text it heads.
void keepHeadingsWithText(QTextDocument& doc);

// The headings whose page is not the page where their text begins (empty
// when the layout keeps them together).
QStringList headingsAloneAtPageFoot(const QTextDocument& doc);

// Draws the text of one page (counted from 0) at the painter's origin:
// only the lines of that page, nothing beyond its text area.
void paintPage(QPainter& painter, const QTextDocument& doc, int page);

// The page (counted from 0) of the first line of the block at `position`.
int pageOf(const QTextDocument& doc, int position);

}  // namespace qvmanual
