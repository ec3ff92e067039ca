// File writers for the install-folder pictures. Each writes through a
// QSaveFile, so a file is either complete or not there under its name, and
// returns false (with a reason in *error) when the write failed.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace picwriters {

// Uncompressed 24-bit Windows bitmap (BITMAPINFOHEADER, bottom-up rows).
bool writeBmp24(const QImage& image, const QString& path, QString* error);

// Icon file with one 32-bit image (alpha plus AND mask) per entry.
bool writeIco(const QList<QImage>& images, const QString& path, QString* error);

// Baseline JPEG.
bool writeJpeg(const QImage& image, const QString& path, QString* error);

// PNG with its alpha channel (the desktop's icons).
bool writePng(const QImage& image, const QString& path, QString* error);

} // namespace picwriters
