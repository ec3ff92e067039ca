// The Help menu's tutorials and manual: which file each item hands to the
// desktop, the refusal of files outside the install folder, and the help
// pages and manual the build lays out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include "app/form.h"
#include "manual_layout.h"
#include "locale/mainmenu.h"
#include "locale/tutorials.h"
#include "platform/controls.h"
#include "platform/installed_file.h"
#include "platform/system.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;
using qvlocale::tutorialCount;
using qvlocale::tutorials;

namespace {

// Records what would be handed to the desktop, for the life of the test.
struct RecordedShell {
  std::vector<std::string> opened;
  RecordedShell() {
    setShellOpenHook([this](const std::string& p) {
      opened.push_back(p);
      return true;
    });
  }
  ~RecordedShell() { setShellOpenHook(nullptr); }
};

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("quorvik-help-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  void file(const std::string& name, const std::string& bytes = "x") const {
    fs::create_directories((path / name).parent_path());
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
};

std::string installFolder() { return fs::canonical(defaultInstallFolder()).string(); }

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A caption as the user reads it: no accelerator marks, single blanks.
std::string readable(const std::string& caption) {
  std::string out;
  for (char c : caption) {
    if (c == '&') continue;
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string unescape(std::string s) {
  for (auto [from, to] : {std::pair{"&gt;", ">"}, {"&lt;", "<"}, {"&nbsp;", " "}, {"&amp;", "&"}}) {
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
  }
  return s;
}

// The visible item reached by a path "Menu > Submenu > Item" of readable
// captions; nullptr when some step does not exist or is hidden.
TMenuItem* followMenuPath(TForm_Quorvik& f, const std::string& path) {
  TMenuItem* at = f.MainMenu1->Items();
  size_t from = 0;
  while (at) {
    const size_t sep = path.find(" > ", from);
    const std::string step = readable(path.substr(from, sep == std::string::npos ? sep : sep - from));
    TMenuItem* next = nullptr;
    for (int i = 0; i < at->Count(); ++i)
      if (at->Item(i)->Visible() && readable(at->Item(i)->Caption()) == step) next = at->Item(i);
    at = next;
    if (sep == std::string::npos) break;
    from = sep + 3;
  }
  return at;
}

TForm_Quorvik& startedForm() {
  TForm_Quorvik& f = freshEnglishForm();
  f.programversionsetfunc();  // the machine-kind set-up of the first show
  return f;
}

}  // namespace

TEST(Tutorials, EachItemOpensItsPageFromTheInstallFolder) {
  TForm_Quorvik& f = startedForm();
  f.installfolder = defaultInstallFolder();
  RecordedShell shell;
  std::vector<std::string> expected;
  for (int i = 0; i < tutorialCount; ++i) {
    const qvlocale::MainMenuItemDef* def = qvlocale::findMainMenuItem(tutorials[i].item);
    ASSERT_NE(def, nullptr) << tutorials[i].item;
    EXPECT_STREQ(def->handler, tutorials[i].handler);
    TMenuItem* item = f.menuitem(tutorials[i].item);
    EXPECT_TRUE(item->Visible() && item->Enabled() && item->Parent()->Visible()) << tutorials[i].item;
    item->Click();
    expected.push_back(installFolder() + "/" + tutorials[i].stem + ".html");
  }
  EXPECT_EQ(shell.opened, expected);
  // Every item under Quick Start Video is one of them.
  int items = 0;
  TMenuItem* videos = f.menuitem("QuickStartVideo1");
  for (int i = 0; i < videos->Count(); ++i) items += videos->Item(i)->Count();
  EXPECT_EQ(items, tutorialCount);
}

TEST(Tutorials, VideoFirstAndNothingFromOutsideTheInstallFolder) {
  TempDir dir;
  dir.file("outside/using_mouse.html");
  dir.file("outside/using_mouse.wmv");
  struct Case {
    const char* name;
    std::vector<std::string> files;  // in the install folder
    std::vector<std::string> links;  // into the folder "outside"
    std::string opened;              // empty: nothing
  };
  const Case cases[] = {
      {"video and page", {"using_mouse.wmv", "using_mouse.html"}, {}, "using_mouse.wmv"},
      {"page only", {"using_mouse.html"}, {}, "using_mouse.html"},
      {"neither", {}, {}, ""},
      {"page leads outside", {}, {"using_mouse.html"}, ""},
      {"video leads outside", {"using_mouse.html"}, {"using_mouse.wmv"}, "using_mouse.html"},
  };
  TForm_Quorvik& f = startedForm();
  for (const Case& c : cases) {
    const fs::path install = dir.path / "install";
    fs::remove_all(install);
    fs::create_directories(install);
    for (const std::string& name : c.files) dir.file("install/" + name);
    for (const std::string& name : c.links) fs::create_symlink(dir.path / "outside" / name, install / name);
    f.installfolder = install.string();
    RecordedShell shell;
    f.menuitem("HowtoUsetheMouse1")->Click();
    const std::vector<std::string> expected =
        c.opened.empty() ? std::vector<std::string>{}
                         : std::vector<std::string>{fs::canonical(install).string() + "/" + c.opened};
    EXPECT_EQ(shell.opened, expected) << c.name;
  }
}

TEST(Tutorials, EmptyInstallFolderMeansTheProgramsOwnNotTheCurrentFolder) {
  TempDir dir;
  dir.file("using_mouse.html");
  dir.file("usermanual_english.pdf", "%PDF");
  TForm_Quorvik& f = startedForm();
  f.installfolder.clear();
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path);
  RecordedShell shell;
  f.menuitem("HowtoUsetheMouse1")->Click();
  f.menuitem("HelpTopics1")->Click();
  fs::current_path(cwd);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{installFolder() + "/using_mouse.html",
                                                    installFolder() + "/usermanual_english.pdf"}));
}

TEST(HelpPages, ContentsPageAndManualFollowTheMenu) {
  const fs::path folder = installFolder();
  // The contents page lists the pages in menu order, each once.
  const std::string index = readAll(folder / "help_index.html");
  std::vector<std::string> listed;
  const std::regex link("<a href=\"([a-z0-9_]+)\\.html\"");
  for (auto it = std::sregex_iterator(index.begin(), index.end(), link); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[1]);
  std::vector<std::string> stems;
  for (int i = 0; i < tutorialCount; ++i) stems.push_back(tutorials[i].stem);
  EXPECT_EQ(listed, stems);
  // Each page is titled as its menu item reads.
  for (int i = 0; i < tutorialCount; ++i) {
    const std::string page = readAll(folder / (std::string(tutorials[i].stem) + ".html"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page, m, std::regex("<h1>([^<]*)</h1>"))) << tutorials[i].stem;
    EXPECT_EQ(unescape(m[1]), readable(qvlocale::findMainMenuItem(tutorials[i].item)->layout)) << tutorials[i].stem;
  }
  const std::string manual = readAll(folder / "usermanual_english.pdf");
  EXPECT_EQ(manual.rfind("%PDF-", 0), 0u);
  EXPECT_NE(manual.find("%%EOF"), std::string::npos);
}

TEST(HelpPages, NameOnlyMenuItemsThatExist) {
  TForm_Quorvik& f = startedForm();
  const std::regex menu("<span class=\"menu\">([^<]*)</span>");
  std::set<std::string> missing;
  int named = 0, pages = 0;
  for (const auto& entry : fs::directory_iterator(installFolder())) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string page = readAll(entry.path());
    for (auto it = std::sregex_iterator(page.begin(), page.end(), menu); it != std::sregex_iterator(); ++it) {
      ++named;
      const std::string path = unescape((*it)[1]);
      if (!followMenuPath(f, path)) missing.insert(entry.path().filename().string() + ": " + path);
    }
  }
  EXPECT_EQ(pages, tutorialCount + 1);
  EXPECT_GT(named, tutorialCount);
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string s;
    for (const std::string& m : missing) s += m + "\n";
    return s;
  }();
  // The check itself tells a wrong path from a right one.
  EXPECT_NE(followMenuPath(f, "Machine > Rout Semi-Automatically"), nullptr);
  EXPECT_EQ(followMenuPath(f, "Machine > Rout Semi Automatically"), nullptr);
  EXPECT_EQ(followMenuPath(f, "Wizard > Hatch"), nullptr);  // hidden
}

namespace {

// The text of a page as the reader sees it, cut into sentences.
std::vector<std::string> sentences(const std::string& html) {
  std::string text = unescape(std::regex_replace(html, std::regex("<[^>]*>"), " "));
  text = std::regex_replace(text, std::regex("\\s+"), " ");
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(". ", from)) != std::string::npos; from = at + 2)
    out.push_back(text.substr(from, at + 1 - from));
  out.push_back(text.substr(from));
  return out;
}

// The claims a sentence makes about the frame of the work area: the corner
// it names as the origin, the way it says Y grows, and the edge it puts at
// Y = 0; empty when it names none.
struct FrameClaims {
  std::string origin, yway, edge;
};
FrameClaims claimsOf(const std::string& sentence) {
  FrameClaims c;
  std::smatch m;
  const bool origin = sentence.find("origin") != std::string::npos;
  if (origin && std::regex_search(sentence, m, std::regex("\\b(top|bottom)[- ](left|right) corner")))
    c.origin = m[1].str() + "-" + m[2].str();
  if (std::regex_search(sentence, m, std::regex("\\bY (grows|growing|increases|increasing|runs) (up|down)")))
    c.yway = m[2];
  if (sentence.find("Y = 0") != std::string::npos &&
      std::regex_search(sentence, m, std::regex("\\b(top|bottom) edge")))
    c.edge = m[1];
  return c;
}

}  // namespace

TEST(HelpPages, NameOnlyTheOriginAndAxesOfTheShippedSettings) {
  // The claim finder reads the sentences the pages use.
  const FrameClaims wrong = claimsOf(
      "The origin (X = 0, Y = 0) is the top-left corner of the work area, and Y grows downwards, as the small axis "
      "picture shows. Draw with the turning axis along the top edge of the work area (Y = 0): the Y of a point.");
  EXPECT_EQ(wrong.origin, "top-left");
  EXPECT_EQ(wrong.yway, "down");
  EXPECT_EQ(wrong.edge, "top");
  EXPECT_EQ(claimsOf("The letters appear at the top-left corner of the work area.").origin, "");
  EXPECT_EQ(claimsOf("The DXF Y axis points up, so the drawing is turned the right way up.").yway, "");

  TForm_Quorvik& f = startedForm();
  f.installfolder = defaultInstallFolder();
  ASSERT_TRUE(f.readconfigfunc());
  static const char* const corners[5] = {"top-left", "bottom-left", "middle", "top-right", "bottom-right"};
  ASSERT_TRUE(f.workspaceorigin >= 0 && f.workspaceorigin <= 4);
  const std::string origin = corners[f.workspaceorigin];
  const std::string yway = f.coordinatesystem == 0 ? "up" : "down";  // 0: right-handed
  const std::string edge = origin.rfind("top", 0) == 0 ? "top" : origin.rfind("bottom", 0) == 0 ? "bottom" : "";

  std::set<std::string> wrongs;
  int claims = 0;
  for (const auto& entry : fs::directory_iterator(installFolder())) {
    if (entry.path().extension() != ".html") continue;
    for (const std::string& s : sentences(readAll(entry.path()))) {
      const FrameClaims c = claimsOf(s);
      const std::string where = entry.path().filename().string() + ": " + s;
      claims += !c.origin.empty() + !c.yway.empty() + !c.edge.empty();
      if (!c.origin.empty() && c.origin != origin) wrongs.insert(where);
      if (!c.yway.empty() && c.yway != yway) wrongs.insert(where);
      if (!c.edge.empty() && c.edge != edge) wrongs.insert(where);
    }
  }
  EXPECT_GT(claims, 20);  // the lathe pages and the mouse page say where the axes are
  EXPECT_TRUE(wrongs.empty()) << "shipped: origin " << origin << ", Y grows " << yway << "\n" << [&] {
    std::string s;
    for (const std::string& w : wrongs) s += w + "\n";
    return s;
  }();
}

TEST(HelpPages, ManualKeepsEveryHeadingWithItsText) {
  // A heading that would end a page goes to the next one, with the
  // headings just before it.
  // Lines before the headings are added until the headings end the first
  // page while their text would begin the second: the fault to mend.
  QTextDocument small;
  small.setDocumentMargin(0);
  small.setPageSize(QSizeF(300, 200));
  std::string before;
  for (int lines = 0; lines < 30; ++lines) {
    std::string html = before + "<h2>Chapter</h2><h3>Section</h3>";
    for (int i = 0; i < 12; ++i) html += "<p>text of the section</p>";
    small.setHtml(QString::fromStdString(html));
    if (!qvmanual::headingsAloneAtPageFoot(small).isEmpty()) break;
    before += "line<br>";
  }
  ASSERT_FALSE(qvmanual::headingsAloneAtPageFoot(small).isEmpty());
  qvmanual::keepHeadingsWithText(small);
  EXPECT_TRUE(qvmanual::headingsAloneAtPageFoot(small).isEmpty());
  const int chapter = small.toPlainText().indexOf("Chapter");
  const int section = small.toPlainText().indexOf("Section");
  const int text = small.toPlainText().indexOf("text of");
  EXPECT_EQ(qvmanual::pageOf(small, chapter), 1);
  EXPECT_EQ(qvmanual::pageOf(small, section), 1);
  EXPECT_EQ(qvmanual::pageOf(small, text), 1);

  // The manual itself, laid out as the build lays it out.
  QTextDocument manual;
  QString why;
  ASSERT_TRUE(qvmanual::buildManual(QString::fromStdString(installFolder()), manual, &why)) << why.toStdString();
  EXPECT_GT(manual.pageCount(), 20);
  EXPECT_EQ(qvmanual::headingsAloneAtPageFoot(manual).join("\n").toStdString(), "");

  // Each page draws its own lines only: nothing above its top or below its
  // text area, where the margins and the page number are.
  const QSizeF area = qvmanual::textPageSize();
  const int band = 40;
  std::vector<int> spilled;
  for (int page = 0; page < manual.pageCount(); ++page) {
    QImage image(static_cast<int>(area.width()), static_cast<int>(area.height()) + 2 * band, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, band);
    qvmanual::paintPage(painter, manual, page);
    painter.end();
    bool clean = true;
    for (int y = 0; y < image.height() && clean; ++y) {
      if (y >= band && y < band + static_cast<int>(area.height())) continue;
      for (int x = 0; x < image.width() && clean; ++x) clean = image.pixel(x, y) == qRgb(255, 255, 255);
    }
    if (!clean) spilled.push_back(page + 1);
  }
  EXPECT_TRUE(spilled.empty()) << "pages drawing beyond their text area: " << spilled.size() << ", first "
                               << (spilled.empty() ? 0 : spilled.front());
}
