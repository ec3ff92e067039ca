// A name typed without an extension in a save dialog takes the extension of
// the file type the dialog offers: the rout script and the G-code of one
// export saved under one typed name are two files, and a drawing saved as
// "job" is job.cad, not a text file the open dialog does not list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMetaObject>
#include <optional>
#include <string>

#include "platform/ui.h"
#include "support/files.h"

namespace {

// The real toolkit dialog of `req`, with `name` typed and the file type
// `type` chosen (as the user picks it in the dialog's list) before it is
// accepted.
std::optional<std::string> saveThroughTheDialog(FileDialogRequest req, const std::string& name, int type) {
  Ui* scripted = uiOverride();
  setUi(nullptr);
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(type);
        emit types->activated(type);
        emit types->textActivated(types->itemText(type));
        dialog->selectFile(QString::fromStdString(name));
        QMetaObject::invokeMethod(dialog, "accept");
      },
      Qt::QueuedConnection);
  std::optional<std::string> path = ui().FileDialog(req);
  setUi(scripted);
  return path;
}

}  // namespace

TEST(SaveNames, ANameTypedWithoutExtensionTakesTheChosenTypesOwn) {
  const std::string dir = makeScratchDir("savenames");
  struct Row {
    const char* filter;
    const char* defaultExt;
    const char* typed;
    int type;
    const char* saved;
  } rows[] = {
      {"\"rs Files\"|*.rs", "txt", "job", 0, "job.rs"},
      {"\"nc Files\"|*.nc", "txt", "job", 0, "job.nc"},
      {"\"cad Files\"|*.cad", "txt", "job", 0, "job.cad"},
      {"\"cad Files\"|*.cad|All|*.*", "txt", "job", 1, "job.txt"},  // no one extension: the default
      {"\"ngc Files\"|*.ngc|\"txt Files\"|*.txt", "txt", "job", 1, "job.txt"},
      {"\"rs Files\"|*.rs", "txt", "job.nc", 0, "job.nc"},  // an extension typed is kept
      {"\"rs Files\"|*.rs", "", "job", 0, "job"},           // no default extension: none added
  };
  for (const Row& r : rows) {
    FileDialogRequest req;
    req.save = true;
    req.filter = r.filter;
    req.defaultExt = r.defaultExt;
    req.initialDir = dir;
    const std::optional<std::string> path = saveThroughTheDialog(req, r.typed, r.type);
    ASSERT_TRUE(path) << r.filter;
    EXPECT_EQ(*path, dir + "/" + r.saved) << r.filter << " type " << r.type;
  }
}
