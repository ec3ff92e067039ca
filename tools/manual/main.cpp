// Makes the user manual (one PDF) from the help pages, so that the manual
// and the pages never say different things.
//
//   quorvik_manual <help folder> <output.pdf>
//
// The order of the chapters and sections is that of the contents page
// (help_index.html): each <h2> there opens a chapter and each link to a
// page ending in ".html" adds that page as a section. The manual starts
// with a table of contents that gives the page of every chapter and section.

#include "manual_layout.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "quorvik_manual: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return fail("usage: quorvik_manual <help folder> <output.pdf>");
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);

  QTextDocument doc;
  QString why;
  if (!qvmanual::buildManual(folder, doc, &why)) return fail(why);

  QPdfWriter writer(out);
  writer.setTitle("Quorvik User Manual");
  writer.setCreator("Quorvik");
  writer.setResolution(qvmanual::kResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                   QPageLayout::Millimeter));
  const QSizeF paper = qvmanual::paperSize();
  const QSizeF pageSize = qvmanual::textPageSize();

  QPainter painter;
  if (!painter.begin(&writer)) return fail("cannot write " + out);
  const int pageCount = doc.pageCount();
  for (int p = 0; p < pageCount; ++p) {
    if (p > 0) writer.newPage();
    qvmanual::paintPage(painter, doc, p);
    if (p > 0)
      painter.drawText(QRectF(0, paper.height() - qvmanual::kFooter + 10, pageSize.width(), qvmanual::kFooter - 10),
                       Qt::AlignHCenter | Qt::AlignBottom, QString::number(p + 1));
  }
  if (!painter.end()) return fail("cannot finish " + out);
  if (QFileInfo(out).size() <= 0) return fail("wrote an empty " + out);
  return 0;
}
