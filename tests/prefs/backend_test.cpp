/*
 * Checks that values saved through ToviBackend, as text plus a kind, come back from
 * PreferenceStore with the same value and kind, also after the store is opened again.
 * ToviBackend's static calls and direct PreferenceStore calls work on the same process-wide store,
 * so a test can write by one and read by the other. The SaveHelpers tests start from an empty
 * temporary directory, while the key-text test opens a copy of a stored save. The last tests put a
 * comma-decimal locale in force, run one shared helper under it and then restore the old one.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"

using engine::PreferenceStore;
using engine::PrefKind;
using Tovimont::DataType;
using Tovimont::ToviBackend;
using namespace prefstest;

namespace {

// Each test gets a directory of its own. TearDown runs before the members are destroyed, so the
// store is closed before dir goes away.
class SaveHelpers : public ::testing::Test {
 protected:
  void SetUp() override { PreferenceStore::OpenInstance(dir.path()); }
  void TearDown() override { PreferenceStore::CloseInstance(); }
  PreferenceStore& Store() { return PreferenceStore::Instance(); }
  // The database file itself, for RawValue, which reads it without going through the store.
  fs::path File() const { return dir / PreferenceStore::kFileName; }
  // Opens the same directory again, so that the reads that follow depend on what reached the file.
  void Reopen() { PreferenceStore::OpenInstance(dir.path()); }
  TempDir dir;
};

}  // namespace

TEST_F(SaveHelpers, FreshDeviceReadsTheDefaults) {
  EXPECT_EQ(ToviBackend::GetValueFromString("ToviLauncher"), "");
  EXPECT_EQ(ToviBackend::GetValueFromFloat(ToviRef::CashValue), 0.0f);
  EXPECT_EQ(ToviBackend::GetValueFromInt(ToviRef::EnergyValue), 0);
  // The main menu and the day label read with defaults of their own.
  EXPECT_EQ(Store().GetInt("DaysCounter", 1), 1);
  // The default belongs to the call, not to the key: the same absent EnergyValue read as 0 above
  // and reads as 100 here, so reading must not store the default either.
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue, 100), 100);
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue, 10000.0f), 10000.0f);

  ToviBackend::SaveData(ToviRef::CashValue, "150", DataType::floatV);
  EXPECT_EQ(ToviBackend::GetValueFromFloat(ToviRef::CashValue), 150.0f);
  // Once a row exists, the caller's default of 10000 no longer counts.
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue, 10000.0f), 150.0f);
}

TEST_F(SaveHelpers, SavedTextReadsBackAsTheNamedKindAfterReopening) {
  struct Case {
    const char* key;
    const char* text;
    DataType mode;
    PrefKind kind;
  };
  // The kind follows the mode, not the look of the text: "2" saved as floatV stays a Float. Empty
  // text is a real value for stringV, and an integer may have spaces around it and a leading plus.
  const Case cases[] = {
      {"EnergyValue", "120", DataType::IntV, PrefKind::Int},
      {"CashValue", "150", DataType::floatV, PrefKind::Float},
      {"LevelStore", "2", DataType::floatV, PrefKind::Float},
      {"storeName", "Corner 12x", DataType::stringV, PrefKind::Text},
      {"GamePlayContainers", "", DataType::stringV, PrefKind::Text},
      {"min", "-2147483648", DataType::IntV, PrefKind::Int},
      {"padded", " +7 ", DataType::IntV, PrefKind::Int},
      {"tenth", "0.1", DataType::floatV, PrefKind::Float},
      {"exponent", "1e-07", DataType::floatV, PrefKind::Float},
  };
  for (const auto& c : cases) ToviBackend::SaveData(c.key, c.text, c.mode);
  Reopen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Store().Kind(c.key), c.kind);
  }
  EXPECT_EQ(ToviBackend::GetValueFromInt("EnergyValue"), 120);
  EXPECT_EQ(ToviBackend::GetValueFromFloat("CashValue"), 150.0f);
  EXPECT_EQ(ToviBackend::GetValueFromFloat("LevelStore"), 2.0f);
  EXPECT_EQ(ToviBackend::GetValueFromString("storeName"), "Corner 12x");
  EXPECT_EQ(ToviBackend::GetValueFromInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ToviBackend::GetValueFromInt("padded"), 7);
  EXPECT_EQ(ToviBackend::GetValueFromFloat("tenth"), 0.1f);
  EXPECT_EQ(ToviBackend::GetValueFromFloat("exponent"), 1e-07f);
  // The wrong reader gets its default.
  EXPECT_EQ(ToviBackend::GetValueFromInt("CashValue"), 0);
  EXPECT_EQ(ToviBackend::GetValueFromString("EnergyValue"), "");
}

TEST_F(SaveHelpers, FloatsFormattedByTheGameComeBackBitForBit) {
  // These strain the text form: 1/3 has no finite decimal, -0.0f must keep its sign, and the last
  // two are the largest finite and the smallest positive float.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          149.99f,
                          -0.0f,
                          123456.79f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  // The key is built from the value's own text, so 0.5f would be stored under "f0.5" and each
  // value has its own row.
  auto key = [](float v) { return std::string("f").append(engine::FormatFloat(v)); };
  for (float v : values) ToviBackend::SaveData(key(v), engine::FormatFloat(v), DataType::floatV);
  Reopen();
  // Compares bits because -0.0f == 0.0f is true, so a lost sign would pass a plain comparison.
  for (float v : values)
    EXPECT_EQ(std::bit_cast<uint32_t>(ToviBackend::GetValueFromFloat(key(v))), std::bit_cast<uint32_t>(v))
        << engine::FormatFloat(v);
}

TEST_F(SaveHelpers, TextThatIsNotTheNamedKindStoresNothing) {
  struct Case {
    const char* text;
    DataType mode;
  };
  // The whole text must be a number in range: "12x" fails on its tail, 2147483648 is one above the
  // int32 maximum, -2147483649 one below the minimum, and 1e50 is beyond the largest float, about
  // 3.4e38.
  const Case cases[] = {
      {"abc", DataType::IntV},        {"12x", DataType::IntV},         {"", DataType::IntV},
      {"2147483648", DataType::IntV}, {"-2147483649", DataType::IntV}, {"1.5", DataType::IntV},
      {"0x10", DataType::IntV},       {"+-3", DataType::IntV},         {"1 2", DataType::IntV},
      {"1,5", DataType::floatV},      {"abc", DataType::floatV},       {"", DataType::floatV},
      {"12.5.3", DataType::floatV},   {"1e50", DataType::floatV},      {"nan", DataType::floatV},
      {"-inf", DataType::floatV},     {"150$", DataType::floatV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" as " + (c.mode == DataType::IntV ? "IntV" : "floatV"));
    // Set again for each case, so a refused save has an earlier value, of another kind, that it
    // must leave alone. The key "fresh" covers the other side: a refused save must not create a
    // row.
    Store().SetString("EnergyValue", "kept");
    // Taken before the save, so a message logged by an earlier case cannot satisfy the check
    // below.
    const auto since = engine::Log::lastSeq();
    ToviBackend::SaveData("EnergyValue", c.text, c.mode);
    ToviBackend::SaveData("fresh", c.text, c.mode);
    EXPECT_EQ(ToviBackend::GetValueFromString("EnergyValue"), "kept");
    EXPECT_FALSE(Store().HasKey("fresh"));
    EXPECT_TRUE(engine::Log::Contains("nothing stored under \"EnergyValue\"", since));
  }
  // Nor did anything reach the file.
  Reopen();
  EXPECT_EQ(ToviBackend::GetValueFromString("EnergyValue"), "kept");
  EXPECT_FALSE(Store().HasKey("fresh"));
}

TEST_F(SaveHelpers, UnknownModeStoresNothing) {
  // Gives the key a valid value first: 5 must survive the attempt to write 7 under an unknown
  // mode.
  ToviBackend::SaveData("CashValue", "5", DataType::IntV);
  ToviBackend::SaveData("CashValue", "7", static_cast<DataType>(3));
  ToviBackend::SaveData("other", "7", static_cast<DataType>(-1));
  EXPECT_EQ(ToviBackend::GetValueFromInt("CashValue"), 5);
  EXPECT_FALSE(Store().HasKey("other"));
}

// fixtures/day4.db is the save an earlier build wrote (see fixtures/README.md): three days
// played from a fresh game. Every key the game builds must still find what that build saved.
TEST(SaveKeys, KeyTextsAreTheSaveFormat) {
  // The copy has to be in place before the store opens, so this test does without SaveHelpers,
  // whose SetUp opens the store first. Working on a copy also leaves the fixture unchanged.
  TempDir dir;
  fs::copy_file(fs::path(TOVI_PREFS_FIXTURES) / "day4.db", dir / PreferenceStore::kFileName);
  PreferenceStore& store = PreferenceStore::OpenInstance(dir.path());
  ASSERT_FALSE(store.recoveredFromCorruption()) << store.openProblem();
  EXPECT_NEAR(ToviBackend::GetValueFromFloat(ToviRef::CashValue), 98.88f, 0.005f);
  EXPECT_EQ(ToviBackend::GetValueFromInt(ToviRef::EnergyValue), 98);
  EXPECT_EQ(ToviBackend::GetValueFromFloat(ToviRef::StoreLevel), 7.f);
  EXPECT_EQ(ToviBackend::GetValueFromFloat(ToviRef::LevelPickedValue), 5.f);
  EXPECT_EQ(store.GetInt("DaysCounter"), 4);
  for (std::string_view setting :
       {ToviRef::ValueResolution, ToviRef::ValueLookX, ToviRef::ValueLookY, ToviRef::ValueCashier})
    EXPECT_EQ(ToviBackend::GetValueFromFloat(setting), 0.5f) << setting;
  // The tutorial done, the first two objectives met, the first licence bought.
  for (const char* step : {"LookAround", "PutInToShelf", "leaveCashCounter", "ProcessComplete"})
    EXPECT_EQ(store.GetInt(ToviRef::TutorialFlag(step)), 1) << step;
  EXPECT_EQ(store.GetInt(ToviRef::ObjectiveFlag("Perform4CheckOuts")), 1);
  EXPECT_EQ(store.GetInt(ToviRef::ObjectiveFlag("PurchaseNewProductLicense")), 1);
  EXPECT_EQ(store.GetInt(ToviRef::LicenseFlag(1)), 1);
  // With licence 1 present, this shows that the number is part of the key.
  EXPECT_FALSE(store.HasKey(ToviRef::LicenseFlag(2)));
  // Prices as the player set them and the market's.
  EXPECT_FLOAT_EQ(store.GetFloat(ToviRef::PriceKey("WATER")), 1.52f);
  EXPECT_FLOAT_EQ(store.GetFloat(ToviRef::MarketRateKey("PURE BEEF")), 12.75f);
  // The furniture on the floor: the tutorial's general shelf, where the player put it.
  EXPECT_EQ(ToviBackend::GetValueFromString(ToviRef::ContainerGamePlay).rfind("GeneralShelf/GENERAL SHELF/", 0), 0u);
  // No colour was chosen and no expansion bought yet: their keys are absent, not misspelt.
  EXPECT_FALSE(store.HasKey(ToviRef::ColorChannel('r')));
  EXPECT_FALSE(store.HasKey(ToviRef::ExpandBoxOne));
  // There is no TearDown here, so the store is closed by hand before dir goes out of scope.
  PreferenceStore::CloseInstance();
}

// ---- the user's locale must not reach saved numbers ----

namespace {

// Saving and reading numbers as the game does, with whatever locale is in force.
void ExpectPointDecimalsWhateverTheLocale(const fs::path& file) {
  ToviBackend::SaveData("CashValue", "150.25", DataType::floatV);
  EXPECT_EQ(ToviBackend::GetValueFromFloat("CashValue"), 150.25f);
  // The comma text must be refused even where the locale would accept it, so the earlier 150.25
  // stays.
  ToviBackend::SaveData("CashValue", "150,25", DataType::floatV);  // not what the game writes
  EXPECT_EQ(ToviBackend::GetValueFromFloat("CashValue"), 150.25f);
  EXPECT_EQ(engine::FormatFloat(0.5f), "0.5");
  PreferenceStore::Instance().SetFloat("LookXValue", 0.5f);
  // Looks at the stored text itself: a store that both wrote and read "0,5" would still return the
  // right float.
  EXPECT_EQ(RawValue(file, "LookXValue"), "0.5");
  EXPECT_EQ(RawValue(file, "CashValue"), "150.25");
}

// Groups digits by three, so a stream would print 1234567 as "1.234.567".
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST_F(SaveHelpers, CommaDecimalProcessLocaleDoesNotChangeSavedNumbers) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  const std::string restore = previous ? previous : "C";
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8"}) {
    // setlocale returns null and changes nothing when the name is not installed. The decimal point
    // is checked too, since the name alone does not prove a comma.
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      found = true;
      break;
    }
  }
  if (!found) {
    // A name may have been accepted yet failed the comma check, so the locale is put back before
    // skipping.
    std::setlocale(LC_ALL, restore.c_str());
    GTEST_SKIP() << "no comma-decimal locale is installed on this machine";
  }
  ExpectPointDecimalsWhateverTheLocale(File());
  std::setlocale(LC_ALL, restore.c_str());
}

TEST_F(SaveHelpers, CommaDecimalGlobalStreamLocaleDoesNotChangeSavedNumbers) {
  // The classic locale with only its number punctuation replaced, so nothing needs to be
  // installed. The locale object owns the facet and deletes it.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Must be created after the global locale is set, because a stream takes its locale when it is
  // constructed.
  std::ostringstream probe;
  probe << 0.5;
  ASSERT_EQ(probe.str(), "0,5");  // the locale is in force for streams
  ExpectPointDecimalsWhateverTheLocale(File());
  std::locale::global(previous);
}
