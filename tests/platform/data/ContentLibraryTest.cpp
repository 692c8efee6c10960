/*
 * Writes JSON files into a temporary content folder, loads them through ContentLibrary and checks
 * either the objects that result or the exact wording of the error. DataProbe has one field for
 * each kind of value under test, and its Describe function ties the JSON keys to those fields.
 * Fault tests go through LoadError, which writes scene.json, demands that the load fails and hands
 * back the message. Component types must be registered before a scene that names them is loaded,
 * so SetUp does that first. Template files named by a scene must likewise be written before the
 * load.
 */
#include "platform/data/ContentLibrary.h"
#include "platform/scene/DeferredTemplateRef.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "support/ProbeComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rs {
namespace {

using test::ProbeComponent;

enum class Flavour { Plain, Spicy };
struct Scheme {
  static constexpr const char* kRecordName = "Scheme";
  // The strings are the JSON keys. They also appear in fault paths, as in
  // "DataProbe.schemes[1].tint".
  static void Describe(Fields<Scheme>& f) { f.Add("name", &Scheme::name).Add("tint", &Scheme::tint); }
  std::string name;
  ColorRGBA tint;
};

class DataProbe : public Component {
  RS_COMPONENT(DataProbe)
 public:
  // Range applies to the field added just before it, so its place in the chain matters: burst
  // takes 0 to 100, and weights has a lower bound only. On a list the bound is checked for each
  // element, which is why a fault can name weights[2].
  static void Describe(Fields<DataProbe>& f) {
    f.Add("flag", &DataProbe::flag)
        .Add("offset", &DataProbe::offset)
        .Add("turn", &DataProbe::turn)
        .Add("flavour", &DataProbe::flavour)
        .Add("schemes", &DataProbe::schemes)
        .Add("item", &DataProbe::item)
        .Add("probe", &DataProbe::probe)
        .Add("burst", &DataProbe::burst)
        .Range(0, 100)
        .Add("weights", &DataProbe::weights)
        .Range(0)
        .Add("scale", &DataProbe::scale)
        .Add("later", &DataProbe::later);
  }
  bool flag = false;
  Vec3 offset{0};
  Quat turn{1, 0, 0, 0};
  Flavour flavour = Flavour::Plain;
  std::vector<Scheme> schemes;
  // Resolved while the scene loads: a missing or malformed template file behind this field fails
  // the whole load.
  TemplateRef item;
  Ref<ProbeComponent> probe;
  int burst = 0;
  std::vector<float> weights;
  float scale = 1.0f;
  // The counterpart of `item`: loading checks that the file exists but leaves its content unread
  // until Get is called.
  std::vector<DeferredTemplateRef> later;
};

}  // namespace

// A template cannot be specialised from inside a nested unnamed namespace, so that namespace is
// closed before this and opened again after it. The strings are the spellings accepted in JSON,
// and kName is the word used in messages such as: unknown Flavour "Sour".
template <>
struct EnumNames<Flavour> {
  static constexpr const char* kName = "Flavour";
  static constexpr std::pair<const char*, Flavour> values[] = {{"Plain", Flavour::Plain}, {"Spicy", Flavour::Spicy}};
};

namespace {

class ContentLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Register<ProbeComponent>();
    TypeRegistry::Register<DataProbe>();
    // The test's name is part of the path, so tests of this fixture do not share files. The last
    // folder has to be called "content", because the expected messages begin with that folder's
    // name.
    root = std::filesystem::temp_directory_path() /
           ("rs_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()) / "content";
    std::filesystem::create_directories(root / "items");
    library = std::make_unique<ContentLibrary>(root.string());
    // The log is reached through a static function and outlives a test. Without this, entries from
    // an earlier test would come first and break the check on Log().front().
    ProbeComponent::Log().clear();
  }
  // Removes the parent, so the folder made for this test goes along with "content" inside it.
  void TearDown() override { std::filesystem::remove_all(root.parent_path()); }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative) << text;
  }
  // Overwrites scene.json on each call and loads into a fresh scene, so cases run in a loop cannot
  // affect one another. A load that succeeds is recorded as a test failure, and the returned
  // string is then whatever the library left in it.
  std::string LoadError(const std::string& text) {
    Write("scene.json", text);
    Scene scene;
    std::string error;
    EXPECT_FALSE(library->LoadScene("scene.json", scene, error));
    return error;
  }

  std::filesystem::path root;
  std::unique_ptr<ContentLibrary> library;
};

TEST_F(ContentLibraryTest, LoadsASceneWithReferencesTemplatesAndRecords) {
  Write("items/coin.json", R"({"object": {"name": "Coin", "children": [{"name": "Mesh", "children": [{"name": "Shine",
      "components": [{"type": "ProbeComponent", "label": "shine"}]}]}],
      "components": [{"type": "ProbeComponent", "label": "coin", "target": "/Coin/Mesh"}]}})");
  Write("scene.json", R"({
    // designers may leave comments
    "objects": [
      {"name": "Hub", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "DataProbe", "flag": true, "offset": [0, 1, 0], "turn": [0, 180, 0],
                        "flavour": "Spicy", "item": "items/coin.json", "probe": "/Other",
                        "schemes": [{"name": "a", "tint": "#ff0000"}, {"name": "b", "tint": [0, 1, 0, 0.5]}]}]},
      {"name": "Other", "tag": "Finish", "components": [{"type": "ProbeComponent", "label": "other",
        "peer": "/Other", "targets": ["/Hub", null]}]},
      {"instance": "items/coin.json", "name": "PlacedCoin", "position": [0, 0, 5],
       "overrides": {"ProbeComponent": {"label": "placed"}, "Mesh/Shine/ProbeComponent": {"label": "deep"}}}
    ]})");
  Engine engine;
  std::string error;
  ASSERT_TRUE(library->LoadScene("scene.json", engine.GetScene(), error)) << error;
  Scene& scene = engine.GetScene();
  SceneObject* hub = scene.Find("Hub");
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(math::ApproximatelyEqual(hub->Position(), {1, 2, 3}));
  auto* data = hub->GetComponent<DataProbe>();
  EXPECT_TRUE(data->flag);
  EXPECT_EQ(data->flavour, Flavour::Spicy);
  ASSERT_EQ(data->schemes.size(), 2u);
  // Colours have two notations, a "#rrggbb" string and a list of numbers. This one came from the
  // list, whose fourth number is the alpha.
  EXPECT_EQ(data->schemes[1].tint, ColorRGBA(0, 1, 0, 0.5f));
  ASSERT_TRUE(data->item);
  EXPECT_EQ(data->item->Root().Name(), "Coin");
  SceneObject* other = scene.FindWithTag("Finish");
  // Hub stands before Other in the file, so this reference points forward. It can only be resolved
  // once the later object exists.
  EXPECT_EQ(data->probe.Get(), other->GetComponent<ProbeComponent>());
  EXPECT_EQ(other->GetComponent<ProbeComponent>()->targets[0].Get(), hub);
  // The template's own reference points into each copy.
  SceneObject* placed = scene.Find("PlacedCoin");
  ASSERT_NE(placed, nullptr);
  // The template says "/Coin/Mesh", yet the instance is named PlacedCoin. The path is therefore
  // resolved within the copy and not by looking for a Coin in the scene.
  EXPECT_EQ(placed->GetComponent<ProbeComponent>()->target.Get(), placed->FindChild("Mesh"));
  EXPECT_EQ(placed->GetComponent<ProbeComponent>()->label, "placed");
  // An override key ends in the component type, and what comes before it is the path below the
  // instance's root. "ProbeComponent" alone means the root itself, while
  // "Mesh/Shine/ProbeComponent" goes two levels down.
  EXPECT_EQ(placed->FindChild("Mesh/Shine")->GetComponent<ProbeComponent>()->label, "deep");
  // A second copy of the same template, made in code this time, must point at its own Mesh and not
  // at that of PlacedCoin.
  SceneObject* copy = scene.Instantiate(*data->item.value);
  EXPECT_EQ(copy->GetComponent<ProbeComponent>()->target.Get(), copy->FindChild("Mesh"));
  // Every object was in the scene before the first creation hook ran.
  EXPECT_EQ(ProbeComponent::Log().front(), "other:create");
}

TEST_F(ContentLibraryTest, FaultsNameFileObjectAndField) {
  // Needed by the case with the "Rim" override: the instance must load properly for the missing
  // child to be the fault that is reported.
  Write("items/coin.json", R"({"object": {"name": "Coin", "children": [{"name": "Mesh"}]}})");
  struct Case {
    const char* text;
    const char* expected;
  };
  // Messages run from the outside in: file, object path from the scene's root, component and
  // field, then the problem. In the first case part7 sits under Level, which gives "/Level/part7"
  // followed by "ProbeComponent.count". List elements carry an index from zero, so the second
  // scheme is schemes[1].
  const Case cases[] = {
      {R"({"objects": [{"name": "Level", "children": [{"name": "part7", "components": [{"type": "ProbeComponent", "count": "x"}]}]}]})",
       R"(content/scene.json: /Level/part7: ProbeComponent.count: expected integer, got "x")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       R"(content/scene.json: /A: unknown component type "Nope")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "ProbeComponent", "colour": 1}]}]})",
       "content/scene.json: /A: ProbeComponent.colour: unknown field of ProbeComponent"},
      {R"({"objects": [{"name": "A", "components": [{"type": "ProbeComponent", "target": "/B"}]}]})",
       R"(content/scene.json: /A: ProbeComponent.target: dangling reference: no object at "/B")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "probe": "/A"}]}]})",
       R"(content/scene.json: /A: DataProbe.probe: "/A" has no ProbeComponent component)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "schemes": [{"name": "a"}, {"tint": 3}]}]}]})",
       "content/scene.json: /A: DataProbe.schemes[1].tint: expected colour"},
      {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "flavour": "Sour"}]}]})",
       R"(content/scene.json: /A: DataProbe.flavour: unknown Flavour "Sour")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "item": "items/none.json"}]}]})",
       "content/scene.json: /A: DataProbe.item: content/items/none.json: missing file"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "content/scene.json: /A: position: expected [x, y, z]"},
      {R"({"objects": [{"instance": "items/coin.json", "name": "C", "overrides": {"Rim/ProbeComponent": {}}}]})",
       R"(content/scene.json: /C: overrides: the instance has no child "Rim")"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", R"(content/scene.json: /A: unknown key "colour")"},
      {R"({"objects": [{"name": "A",)", "content/scene.json: malformed JSON at line 1"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.text);
    // rfind with position 0 matches only at the start, so this is a prefix test. Cases may leave
    // off the end of a message, as the malformed JSON case does after the line number.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nwanted: " << c.expected;
  }
  Scene scene;
  std::string error;
  EXPECT_FALSE(library->LoadScene("absent.json", scene, error));
  EXPECT_EQ(error.rfind("content/absent.json: missing file", 0), 0u) << error;
}

TEST_F(ContentLibraryTest, TruncatedAndMutatedFilesGiveErrorsNeverCrashes) {
  // Covers many value kinds at once so that damage can hit any of them. The flavour is given as
  // the number 1 here, which is accepted besides the name.
  const std::string good = R"({"objects": [{"name": "Hub", "position": [1, 2, 3], "components": [{"type": "DataProbe",
    "flag": true, "turn": [0, 90, 0], "flavour": 1, "schemes": [{"name": "a", "tint": "#ff0000"}], "probe": "/P"}]},
    {"name": "P", "components": [{"type": "ProbeComponent", "count": 3, "targets": ["/Hub"]}]}]})";
  Write("scene.json", good);
  {
    // The undamaged text has to load. If it did not, the failures counted below would say nothing
    // about the damage.
    Scene scene;
    std::string error;
    ASSERT_TRUE(library->LoadScene("scene.json", scene, error)) << error;
  }
  const char replacements[] = {'"', '{', '}', '[', ']', ',', ':', '1', 'x', ' ', '/', '#', '-'};
  uint32_t state = 12345;
  // A linear congruential generator with a fixed start. Unsigned overflow wraps by definition, so
  // each run produces the same 400 mutated files and a failure can be repeated.
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  int failures = 0;
  // Cuts after 0, 7, 14 and so on characters, starting with an empty file.
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    Write("scene.json", good.substr(0, cut));
    Scene scene;
    std::string error;
    if (!library->LoadScene("scene.json", scene, error)) {
      ++failures;
      EXPECT_EQ(error.rfind("content/scene.json", 0), 0u) << error;
    }
  }
  for (int i = 0; i < 400; ++i) {
    std::string mutated = good;
    for (int k = 0; k < 3; ++k) mutated[next() % mutated.size()] = replacements[next() % sizeof(replacements)];
    Write("scene.json", mutated);
    Scene scene;
    std::string error;
    // Three changed characters may still leave a valid scene, for example when a letter inside a
    // name is replaced. Success is therefore allowed, and only failures have their message
    // checked.
    if (!library->LoadScene("scene.json", scene, error)) {
      ++failures;
      EXPECT_FALSE(error.empty());
      EXPECT_NE(error.find("content/"), std::string::npos) << error;
    }
  }
  // The cuts alone number well below a hundred, so this holds only if many of the mutated files
  // are refused too. It guards against a loader that accepts nearly everything.
  EXPECT_GT(failures, 100);
}

// Numbers beyond the double range, nesting no designer writes and huge values: each is a load
// error that names the file and the place and quotes only a short excerpt.
TEST_F(ContentLibraryTest, HostileJsonIsALoadErrorNamingFileAndPlace) {
  const std::string deepArrays = std::string(10000, '[') + std::string(10000, ']');
  // Each round opens an object and its children array, so nesting grows by two per child. Starting
  // from the two levels of the outer text, the 32nd child already goes past 64.
  std::string deepChildren = R"({"objects": [)";
  for (int i = 0; i < 10000; ++i) deepChildren += R"({"name": "n", "children": [)";
  for (int i = 0; i < 10000; ++i) deepChildren += "]}";
  deepChildren += "]}";
  const std::string huge(1 << 20, 'x');
  std::string ones;
  for (int i = 0; i < 50000; ++i) ones += "1,";
  struct Case {
    std::string text;
    const char* expected;
  };
  // Columns count from 1 and point at the start of an overflowing number: 78 characters stand
  // before 1e999, hence column 79. In the array case 75 characters precede the brackets and five
  // levels are already open, so the 60th bracket makes level 65 and is reported at column 135.
  // Where the expected text ends at "column ", the place lies far into generated text and is left
  // open.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "ProbeComponent", "count": 1e999}]}]})",
       "content/scene.json: malformed JSON at line 1, column 79: number overflow parsing '1e999'"},
      {"{\n\"objects\": [-1E+400]}", "content/scene.json: malformed JSON at line 2, column 13: number overflow"},
      {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "schemes": )" + deepArrays + "}]}]}",
       "content/scene.json: nesting deeper than 64 arrays and objects at line 1, column 135"},
      {deepChildren, "content/scene.json: nesting deeper than 64 arrays and objects at line 1, column "},
      {R"({"objects": [{"name": "A", "components": [{"type": "ProbeComponent", "count": ")" + huge + R"("}]}]})",
       R"(content/scene.json: /A: ProbeComponent.count: expected integer, got "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "ProbeComponent", "count": [)" + ones + "2]}]}]}",
       "content/scene.json: /A: ProbeComponent.count: expected integer, got [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,..."},
      {R"({"objects": [{"name": ")" + huge, "content/scene.json: malformed JSON at line 1, column "},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.text);
    // Only the start of the message is printed, so an error that did quote a value of a megabyte
    // would not flood the test output.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error.substr(0, 300) << "\nwanted: " << c.expected;
    EXPECT_LT(error.size(), 300u) << "an excerpt, never the whole value";
  }
  // A template file named from a field is reported under its own name.
  Write("items/bad.json", R"({"object": {"name": "Coin", "position": [0, 1e999, 0]}})");
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "item": "items/bad.json"}]}]})"),
            "content/scene.json: /A: DataProbe.item: content/items/bad.json: malformed JSON at line 1, column 45: "
            "number overflow parsing '1e999'");
}

// Text parsed directly is named alike in every message, the expander's included (found by the
// content fuzzer: a level's notation fault named "x.json" where the rest said "content/x.json").
TEST_F(ContentLibraryTest, ParsedTextGivesEveryMessageOneFileName) {
  // The hook is handed the display name and puts it into its message unchanged. The final text
  // thus shows which name ParseTemplate passed on.
  ContentLibrary::SetDocumentExpander(
      [](const ContentLibrary&, const std::string& displayName, nlohmann::json&, std::string& error) {
        error = displayName + ": track[0]: refused";
        return false;
      });
  std::string error;
  EXPECT_EQ(library->ParseTemplate("x.json", R"({"object": {"name": "A"}})", error), nullptr);
  // The expander is set through a static function and is not tied to this library object, so it
  // has to be taken out again or later tests would run with it.
  ContentLibrary::SetDocumentExpander(nullptr);
  EXPECT_EQ(error, "content/x.json: track[0]: refused");
  EXPECT_EQ(library->ParseTemplate("x.json", "{", error), nullptr);
  EXPECT_EQ(error.rfind("content/x.json: ", 0), 0u) << error;
}

// Values no designer means: outside the field's range, an unsigned 64-bit number that a signed
// read would take for -1, a float that would be infinity.
TEST_F(ContentLibraryTest, ValuesOutsideTheirRangeNameFilePathAndField) {
  struct Case {
    const char* fields;
    const char* expected;  // after "content/scene.json: /A: "
  };
  // Reading 18446744073709551615, which is 2^64 - 1, as a signed number would give -1, so the
  // expected text shows the value as written. The largest float is about 3.4e38, which puts 1e39
  // out of reach although a double holds it. Numbers in messages are printed anew from the parsed
  // value, so 1e39 comes back as 1e+39.
  const Case cases[] = {
      {R"("burst": -1)", "DataProbe.burst: expected a value from 0 to 100, got -1"},
      {R"("burst": 101)", "DataProbe.burst: expected a value from 0 to 100, got 101"},
      {R"("weights": [1, 0.5, -0.25])", "DataProbe.weights[2]: expected a value of at least 0, got -0.25"},
      {R"("burst": 18446744073709551615)", "DataProbe.burst: integer out of range: 18446744073709551615"},
      {R"("flavour": 18446744073709551615)", "DataProbe.flavour: no Flavour has the value 18446744073709551615"},
      {R"("scale": 1e39)", "DataProbe.scale: number beyond the float range: 1e+39"},
      {R"("offset": [0, -1e39, 0])", "DataProbe.offset: expected [x, y, z], got [0,-1e+39,0]"},
  };
  for (const Case& c : cases) {
    const std::string error =
        LoadError(std::string(R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", )") + c.fields + "}]}]}");
    // The whole message is compared here, not just its start, so nothing may follow the quoted
    // value.
    EXPECT_EQ(error, std::string("content/scene.json: /A: ") + c.expected);
  }
  // The accepted side of the same limits: 0 is allowed for both burst and weights, so the bounds
  // are inclusive, and 3.4e38 still fits in a float.
  Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "burst": 0, "weights": [0, 2],
      "scale": 3.4e38}]}]})");
  Scene scene;
  std::string error;
  EXPECT_TRUE(library->LoadScene("scene.json", scene, error)) << error;
  EXPECT_EQ(scene.Find("A")->GetComponent<DataProbe>()->weights, (std::vector<float>{0, 2}));
}

TEST_F(ContentLibraryTest, NamedTemplatesAndSelfInclusion) {
  // A file with "templates" holds several named entries. Outside it they are addressed as
  // file#name, while inside it a bare name such as "blue" refers to a sibling.
  Write("items/set.json", R"({"templates": {
      "red": {"name": "Red", "components": [{"type": "DataProbe", "item": "blue"}]},
      "blue": {"name": "Blue"},
      "loop": {"name": "Loop", "components": [{"type": "DataProbe", "item": "loop"}]}}})");
  std::string error;
  const Template* red = library->LoadTemplate("items/set.json#red", error);
  ASSERT_NE(red, nullptr) << error;
  EXPECT_EQ(red->Root().GetComponent<DataProbe>()->item->Root().Name(), "Blue");
  EXPECT_EQ(library->LoadTemplate("items/set.json#red", error), red);  // loaded once
  // Building loop needs its own item, which is loop again. The loader has to notice that the
  // template is still being built, or it would recurse without end.
  EXPECT_EQ(library->LoadTemplate("items/set.json#loop", error), nullptr);
  EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
  EXPECT_EQ(library->LoadTemplate("../outside.json", error), nullptr);
  EXPECT_NE(error.find("inside the content folder"), std::string::npos);
}

TEST_F(ContentLibraryTest, DeferredTemplateFilesAreCheckedAtLoadAndBuiltWhenFirstAskedFor) {
  Write("items/coin.json", R"({"object": {"name": "Coin"}})");
  Write("items/broken.json", R"({"object": {"name": "B", "components": [{"type": "ProbeComponent", "count": "x"}]}})");
  Write("items/garbled.json", R"({"object": )");
  // One entry for each outcome: a good file, valid JSON with a wrong field, text that is not JSON,
  // and null. All four must get through the load.
  Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe",
      "later": ["items/coin.json", "items/broken.json", "items/garbled.json", null]}]}]})");
  Engine engine;
  std::string error;
  // Nothing named is read yet: the garbled file does not stop the scene.
  ASSERT_TRUE(library->LoadScene("scene.json", engine.GetScene(), error)) << error;
  // This refers to the vector inside the component, so it stays valid only while the engine and
  // its scene live.
  const std::vector<DeferredTemplateRef>& later = engine.GetScene().Find("A")->GetComponent<DataProbe>()->later;
  ASSERT_EQ(later.size(), 4u);
  // Built reports without building, whereas Get builds on its first call and returns the same
  // template after that.
  EXPECT_EQ(later[0].Built(), nullptr);
  EXPECT_EQ(later[0].Spec(), "items/coin.json");
  const Template* coin = later[0].Get(error);
  ASSERT_NE(coin, nullptr) << error;
  EXPECT_EQ(coin->Root().Name(), "Coin");
  EXPECT_EQ(later[0].Get(error), coin);
  EXPECT_EQ(later[0].Built(), coin);
  EXPECT_EQ(library->LoadTemplate("items/coin.json", error), coin);  // built once, shared
  // Faults inside a file are found when it is first asked for, naming that file and the place.
  EXPECT_EQ(later[1].Get(error), nullptr);
  EXPECT_EQ(error.rfind(R"(content/items/broken.json: /B: ProbeComponent.count: expected integer, got "x")", 0), 0u)
      << error;
  EXPECT_EQ(later[2].Get(error), nullptr);
  EXPECT_EQ(error.rfind("content/items/garbled.json: malformed JSON", 0), 0u) << error;
  // A null entry keeps its place in the list but tests false, and asking it for a template gives
  // null.
  EXPECT_FALSE(later[3]);
  EXPECT_EQ(later[3].Get(error), nullptr);
  // What the naming file gets wrong is a load error of that file.
  struct Case {
    const char* later;
    const char* expected;
  };
  // A deferred reference must name an existing file as a whole: a "#part" suffix, a folder, a
  // number and a path leading out of the content folder are each refused while the scene loads,
  // under the field's own name.
  const Case cases[] = {
      {R"(["items/none.json"])", "content/scene.json: /A: DataProbe.later[0]: content/items/none.json: missing file"},
      {R"(["items/coin.json#part"])", R"(content/scene.json: /A: DataProbe.later[0]: expected a template file)"},
      {R"(["items"])", R"(content/scene.json: /A: DataProbe.later[0]: expected a template file)"},
      {R"([3])", "content/scene.json: /A: DataProbe.later[0]: expected a template file"},
      {R"(["../outside.json"])", "content/scene.json: /A: DataProbe.later[0]: template path"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "later": )") +
                             c.later + "}]}]}";
    const std::string loadError = LoadError(text);
    EXPECT_EQ(loadError.rfind(c.expected, 0), 0u) << "got: " << loadError << "\nwanted: " << c.expected;
  }
}

}  // namespace
}  // namespace rs
