// The drawings of the install-folder pictures, one function per picture name.
#pragma once

#include <QImage>
#include <QList>

#include <functional>
#include <map>
#include <string>

namespace drawings {

using DrawFunction = std::function<QImage(int width, int height)>;

// Every drawn picture by file name (the icon is drawn by logoImages).
const std::map<std::string, DrawFunction>& registry();

// The program icon at the given square sizes.
QList<QImage> logoImages(const QList<int>& sizes);

} // namespace drawings
