// Draws every picture of the install folder (see picture_list.h) into the
// folder given on the command line. Runs headless; no system font or random
// source is used, so every build draws the same bytes.
//
//   quorvik_picgen <folder>   draw all pictures into <folder>
//   quorvik_picgen --list     print name, size and description of each
//   quorvik_picgen --desktop-icons <folder>
//                             draw the program's icon for the desktop's menu
//                             as <folder>/hicolor/<n>x<n>/apps/quorvik.png

#include "drawings.h"
#include "picture_list.h"
#include "writers.h"

#include <QDir>
#include <QCoreApplication>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

bool endsWith(const std::string& s, const char* suffix)
{
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "quorvik_picgen: %s\n", message.c_str());
    return 1;
}

// Reads a written file back the way the program will, and checks its size.
bool readsBack(const QString& path, int width, int height, int imageCount, std::string* why)
{
    QImageReader reader(path);
    if (imageCount > 1 && reader.imageCount() != imageCount) {
        *why = "holds " + std::to_string(reader.imageCount()) + " images";
        return false;
    }
    int best = 0;
    for (int i = 0; i < imageCount; ++i) {
        if (i > 0 && !reader.jumpToNextImage()) {
            *why = "cannot step to image " + std::to_string(i);
            return false;
        }
        const QImage img = reader.read();
        if (img.isNull()) {
            *why = reader.errorString().toStdString();
            return false;
        }
        best = std::max(best, img.width());
        if (imageCount == 1 && (img.width() != width || img.height() != height)) {
            *why = "reads back as " + std::to_string(img.width()) + "x" + std::to_string(img.height());
            return false;
        }
    }
    if (best != width) {
        *why = "largest image is " + std::to_string(best) + " wide";
        return false;
    }
    return true;
}

// The logo as PNG files in the desktop's icon theme layout.
int writeDesktopIcons(const QString& root)
{
    for (int s : {16, 24, 32, 48, 64, 128, 256}) {
        const QString size = QString::number(s) + "x" + QString::number(s);
        const QString folder = root + "/hicolor/" + size + "/apps";
        if (!QDir().mkpath(folder))
            return fail("cannot make the folder " + folder.toStdString());
        const QString path = folder + "/quorvik.png";
        QString error;
        if (!picwriters::writePng(drawings::logoImages({s}).front(), path, &error))
            return fail(path.toStdString() + ": " + error.toStdString());
        std::string why;
        if (!readsBack(path, s, s, 1, &why))
            return fail(path.toStdString() + ": " + why);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--desktop-icons") {
        QCoreApplication app(argc, argv);
        return writeDesktopIcons(QString::fromLocal8Bit(argv[2]));
    }
    if (argc != 2)
        return fail("usage: quorvik_picgen <output folder> | --list | --desktop-icons <folder>");
    const std::string arg = argv[1];

    if (arg == "--list") {
        for (const auto& p : qvpictures::kPictures)
            std::printf("%s\t%dx%d\t%s\n", p.name, p.width, p.height, p.description);
        return 0;
    }

    // Painting into images and the image plugins need no window system, so a
    // core application is enough and the generator never needs a display.
    QCoreApplication app(argc, argv);

    // The list and the drawings must name the same files.
    const auto& drawn = drawings::registry();
    std::set<std::string> listed;
    for (const auto& p : qvpictures::kPictures) {
        const std::string name = p.name;
        if (!listed.insert(name).second)
            return fail("listed twice: " + name);
        if (name != "qvlogo.ico" && drawn.find(name) == drawn.end())
            return fail("no drawing for " + name);
    }
    for (const auto& [name, f] : drawn) {
        if (listed.find(name) == listed.end())
            return fail("drawing not in the list: " + name);
    }

    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return fail("cannot make the folder " + arg);

    const QList<int> iconSizes = {16, 32, 48};
    for (const auto& p : qvpictures::kPictures) {
        const std::string name = p.name;
        const QString path = QDir(folder).filePath(QString::fromUtf8(p.name));
        QString error;
        bool ok = false;
        int imageCount = 1;
        if (endsWith(name, ".ico")) {
            const QList<QImage> images = drawings::logoImages(iconSizes);
            if (images.back().width() != p.width || images.back().height() != p.height)
                return fail(name + ": largest icon size differs from the list");
            imageCount = static_cast<int>(images.size());
            ok = picwriters::writeIco(images, path, &error);
        } else {
            const QImage img = drawn.at(name)(p.width, p.height);
            if (img.width() != p.width || img.height() != p.height)
                return fail(name + ": drawn at the wrong size");
            if (endsWith(name, ".bmp"))
                ok = picwriters::writeBmp24(img, path, &error);
            else if (endsWith(name, ".JPG"))
                ok = picwriters::writeJpeg(img, path, &error);
            else
                return fail(name + ": no writer for this file type");
        }
        if (!ok)
            return fail(name + ": " + error.toStdString());
        std::string why;
        if (!readsBack(path, p.width, p.height, imageCount, &why))
            return fail(name + ": " + why);
    }
    return 0;
}
