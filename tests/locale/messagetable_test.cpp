// The three language tables against their golden files, and the tip
// look-up that carries the shown tip across a switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "locale/golden.h"
#include "locale/messagetexts.h"

using namespace qvlocale;

namespace {

std::vector<std::string> filledTable(Language lang, const ComposeContext& ctx = {}) {
  std::vector<std::string> t(MessageTableSize);
  for (int i = 0; i < MessageTableSize; ++i)
    if (entryWrittenByRoutine(i)) t[i] = messageText(lang, i, ctx);
  return t;
}


}  // namespace

TEST(MessageTable, MatchesGoldenFileByteForByte) {
  const struct { Language lang; const char* file; } cases[] = {
      {English, "golden/messages_en.txt"}, {French, "golden/messages_fr.txt"}, {Spanish, "golden/messages_es.txt"}};
  for (const auto& c : cases) {
    const std::string golden = readGolden(c.file);
    ASSERT_FALSE(golden.empty()) << c.file;
    EXPECT_EQ(serializeGolden(filledTable(c.lang)), golden) << c.file;
  }
}

TEST(MessageTable, WrittenRangesAndBlanks) {
  for (Language lang : {English, French, Spanish}) {
    for (int i = 0; i < MessageTableSize; ++i) {
      const bool written = (i <= 271) || (i >= 300 && i <= 376) || (i >= 378 && i <= 562);
      EXPECT_EQ(entryWrittenByRoutine(i), written) << i;
      if (written && !entryIsComposed(lang, i)) {
        EXPECT_NE(messageLiteral(lang, i), nullptr) << lang << " " << i;
      }
    }
  }
  const auto en = filledTable(English);
  EXPECT_EQ(en[176], "      Warning !");
  EXPECT_EQ(en[534], "Warning !");
  EXPECT_EQ(en[496], "      Option !");
  EXPECT_EQ(en[414].back(), ' ');
  EXPECT_EQ(std::count(en[537].begin(), en[537].end(), '\n'), 4);
  EXPECT_EQ(en[537].find('\r'), std::string::npos);
  EXPECT_EQ(std::count(en[515].begin(), en[515].end(), '\n'), 6);
  const auto es = filledTable(Spanish);
  EXPECT_EQ(es[81], "CONSEJO : ''seleccione una orden de MENÚ' ");
  EXPECT_EQ(es[417], " Cuadrícula = 0.05cm");
  EXPECT_EQ(es[505], en[505]);  // the Spanish routine keeps these in English
}

TEST(MessageTable, ComposedEntriesFollowTheMachineKind) {
  ComposeContext laser;
  laser.drilllabel = "Laser Width";
  laser.lasermode = true;
  ComposeContext torch;
  torch.drilllabel = "Kerf Width";
  torch.depthlabel = "";

  EXPECT_EQ(messageText(English, 152, laser), "TIP : 'Input Laser Width size'");
  EXPECT_EQ(messageText(English, 238, laser), "Laser Width outside limits or Entry Invalid.");
  EXPECT_EQ(messageText(English, 464, laser), "Laser Width : Custom");
  EXPECT_EQ(messageText(English, 504, laser), "Laser Width : ");
  EXPECT_EQ(messageText(English, 504, {}), "Depth of Single Cut : ");
  // French and Spanish hold fixed words in every mode.
  EXPECT_EQ(messageText(French, 504, laser), "Pronfondeur de Coupe Unique : ");
  EXPECT_EQ(messageText(French, 464, laser), "Diamètre de la mèche : Personnaliser");
  EXPECT_EQ(messageText(Spanish, 152, laser), "CONSEJO : 'entre tamaño de diámetro del taladro'");
  for (Language lang : {English, French, Spanish}) {
    const std::string dxf = messageText(lang, 513, torch);
    EXPECT_EQ(dxf.substr(dxf.size() - 12), " Kerf Width.") << lang;
  }
  EXPECT_EQ(messageText(Spanish, 532, {}), "Version:1.1.104.51 Quorvik");
}

// The tip look-up searches the table of the language being left.
TEST(TipLookup, CarriesTheShownTipIntoTheNewLanguage) {
  const auto en = filledTable(English);
  const auto fr = filledTable(French);
  const auto es = filledTable(Spanish);
  struct Case {
    const char* what;
    const std::vector<std::string>* before;
    std::string shown;
    const std::vector<std::string>* after;
    std::string expected;
  };
  const Case cases[] = {
      {"no match gives entry 78", &en, "something else", &fr, "CONSEIL : 'sélectionner une commande du MENU'"},
      {"trailing blanks do not match", &en, en[2] + std::string(89, ' '), &es, "CONSEJO : 'seleccione una orden de MENÚ'"},
      {"highest entry wins (0, 94, 184)", &en, en[0], &es, "CONSEJO : 'haga clic para ubicar PRIMER punto de la LÍNEA'"},
      {"first point of arc lands on 186", &en, en[5], &fr, "CONSEIL : 'cliquer pour  placer le PREMIER point de l'ARC'"},
      {"French 505 and 510 share a text", &fr, fr[505], &en,
       "TIP : 'click to place FIRST point of WINDOW to AUTOMATICALLY OFFSET OBJECTS'"},
      {"doubled blank of entry 72", &en, en[72], &es, "CONSEJO : 'haga clic para obtener PRIMER punto de VENTANILLA DE BORRAR'"},
      {"single blank of 124 and 134", &en, en[124], &es, "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA DE BORRAR'"},
      {"empty line stays empty", &en, "", &fr, ""},
      {"same language shows the same tip", &fr, fr[41], &fr, fr[41]},
      {"entries 561 and 562 are not searched", &en, en[561], &fr, fr[78]},
  };
  for (const auto& c : cases) {
    const int found = findShownTip(c.before->data(), MessageTableSize, c.shown);
    EXPECT_EQ((*c.after)[found], c.expected) << c.what;
  }
}

// The boxes of an offset window or a contour pocket that closed outlines
// across narrow gaps, or left them open across wider ones, are in every
// language: one gap, several (with their list), a line of the list, and
// those left out of it, each with the places it is filled at; so are those
// of a contour pocket that ended before its passes were all made, with
// each reason it gives.
TEST(MessageTable, ClosedGapAndUnfinishedPocketEntriesInEveryLanguage) {
  const struct {
    int entry;
    int fills;
  } entries[] = {{590, 2}, {591, 2}, {592, 2}, {593, 1}, {594, 2}, {595, 2}, {596, 2}, {597, 2},
                 {598, 2}, {599, 4}, {583, 3}, {584, 3}, {585, 1}, {586, 2}, {587, 0}, {574, 0},
                 {575, 0}, {576, 0}, {566, 0}};
  for (Language lang : {English, French, Spanish})
    for (const auto& e : entries) {
      const std::string text = messageText(lang, e.entry, {});
      ASSERT_FALSE(text.empty()) << lang << " " << e.entry;
      for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(text.find("%" + std::to_string(k)) != std::string::npos, k <= e.fills) << lang << " " << e.entry;
      if (lang != English) {
        EXPECT_NE(text, messageText(English, e.entry, {})) << lang << " " << e.entry;
      }
    }
}
