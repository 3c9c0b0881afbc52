// Controls: listener tokens, slider clamping and notification, text field editing, toasts and
// what the draw lists say about them.
#include <cmath>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace {

class WidgetsTest : public uitest::UiTest {};

TEST_F(WidgetsTest, ListenerTokensRemoveExactlyTheirListener) {
  GameObject* c = MakeCanvas("Main");
  Button* b = MakeButton("B", c, {0, 0}, {100, 100});
  b->onClick.RemoveAllListeners();
  std::string log;
  const ListenerToken t1 = b->onClick.AddListener([&] { log += "1"; });
  const ListenerToken t2 = b->onClick.AddListener([&] { log += "2"; });
  b->onClick.AddListener([&] { log += "3"; });
  EXPECT_TRUE(b->onClick.RemoveListener(t2));
  EXPECT_FALSE(b->onClick.RemoveListener(t2));
  ui->Press({50, 50});
  EXPECT_EQ(log, "13");
  EXPECT_TRUE(b->onClick.RemoveListener(t1));

  // Re-binding every frame (remove all, add one) leaves exactly one handler per press.
  log.clear();
  for (int frame = 0; frame < 5; ++frame) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { log += "x"; });
  }
  ui->Press({50, 50});
  EXPECT_EQ(log, "x");

  // Trigger tokens are unique across event types.
  auto* trig = b->gameObject()->AddComponent<EventTrigger>();
  std::string events;
  const ListenerToken down = trig->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { events += "d"; });
  const ListenerToken up = trig->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { events += "u"; });
  EXPECT_NE(down, up);
  EXPECT_TRUE(trig->RemoveListener(down));
  EXPECT_FALSE(trig->RemoveListener(down));
  ui->Press({50, 50});
  EXPECT_EQ(events, "u");

  // A copy of a button (a template instance) has none of the original's run-time listeners.
  Button* copy = Instantiate(b, c->transform());
  EXPECT_EQ(copy->onClick.listenerCount(), 0u);
  EXPECT_EQ(copy->GetComponent<EventTrigger>()->listenerCount(EventTriggerType::PointerUp), 0u);
}

TEST_F(WidgetsTest, SliderClampsAndNotifiesOnlyOnChange) {
  GameObject* c = MakeCanvas("Main");
  GameObject* g = Box("Slider", c, {100, 100}, {400, 40});
  g->AddComponent<Image>();
  auto* s = g->AddComponent<Slider>();
  GameObject* fill = Box("Fill", g, {0, 0}, {0, 0});
  RT(fill)->Stretch();
  fill->AddComponent<Image>();
  s->fillRect = RT(fill);
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  s->SetMinValue(2.f);
  s->SetMaxValue(10.f);
  heard.clear();

  struct Step {
    const char* what;
    std::function<void()> act;
    float value;
    std::vector<float> notified;
  };
  const Step steps[] = {
      {"set inside", [&] { s->SetValue(4.f); }, 4.f, {4.f}},
      {"same value again", [&] { s->SetValue(4.f); }, 4.f, {}},
      {"above max clamps", [&] { s->SetValue(99.f); }, 10.f, {10.f}},
      {"still at max", [&] { s->SetValue(12.f); }, 10.f, {}},
      {"without notify", [&] { s->SetValueWithoutNotify(3.f); }, 3.f, {}},
      {"without notify clamps too", [&] { s->SetValueWithoutNotify(-5.f); }, 2.f, {}},
      {"not a number is ignored", [&] { s->SetValue(NAN); }, 2.f, {}},
      {"raising min drags the value", [&] { s->SetMinValue(3.f); }, 3.f, {3.f}},
      {"lowering max drags it back", [&] { s->SetValue(8.f); s->SetMaxValue(6.f); }, 6.f, {8.f, 6.f}},
      {"range widened, value stays", [&] { s->SetMinValue(0.f); s->SetMaxValue(10.f); }, 6.f, {}},
      {"whole numbers round", [&] { s->wholeNumbers = true; s->SetValue(6.6f); }, 7.f, {7.f}},
      {"normalized", [&] { s->SetNormalizedValue(0.25f); }, 3.f, {3.f}},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    heard.clear();
    st.act();
    EXPECT_FLOAT_EQ(s->value(), st.value);
    EXPECT_EQ(heard, st.notified);
  }

  // Dragging: the press sets the value under the finger, the drag follows it to the end.
  s->wholeNumbers = false;
  heard.clear();
  ui->Rebuild();
  ui->PointerDown(1, {200, 120});
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  ui->PointerMove(1, {1000, 120});
  ui->PointerUp(1, {1000, 120});
  EXPECT_FLOAT_EQ(s->value(), 10.f);
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.f}));
  ui->Rebuild();
  EXPECT_FLOAT_EQ(RT(fill)->anchorMax.x, 1.f);

  // A non-interactable slider does not move.
  s->interactable = false;
  ui->Press({150, 120});
  EXPECT_FLOAT_EQ(s->value(), 10.f);
}

TEST_F(WidgetsTest, InputFieldEditing) {
  GameObject* c = MakeCanvas("Main");
  auto makeField = [&](const std::string& name, glm::vec2 at) {
    GameObject* g = Box(name, c, at, {400, 60});
    g->AddComponent<Image>();
    auto* f = g->AddComponent<InputField>();
    GameObject* label = engine::CreateUiObject("Text", g->transform());
    RT(label)->Stretch();
    f->textComponent = label->AddComponent<Text>();
    return f;
  };
  InputField* name = makeField("Name", {0, 0});
  GameObject* hint = engine::CreateUiObject("Placeholder", name->transform());
  name->placeholder = hint->AddComponent<Text>();
  ui->Rebuild();
  EXPECT_TRUE(name->placeholder->enabled());
  InputField* amount = makeField("Amount", {0, 100});
  amount->contentType = InputContentType::DecimalNumber;
  amount->characterLimit = 6;
  std::vector<std::string> changed, ended;
  name->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
  name->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  auto* input = scene->GetSystem<InputSystem>();

  // Typing arrives through the same pump as the window's events.
  ui->Press({100, 30});
  EXPECT_TRUE(name->isFocused());
  EXPECT_TRUE(ui->wantsTextInput());
  Input::Feed(InputEvent::TextEvent("h\xC3\xA9llo"));  // "héllo"
  Input::Feed(InputEvent::KeyEvent(true, Key::Backspace));
  Input::Feed(InputEvent::KeyEvent(true, Key::Left));
  Input::Feed(InputEvent::KeyEvent(true, Key::Left, true));  // a held key's repeats still move
  Input::Feed(InputEvent::KeyEvent(true, Key::Backspace));  // removes the two-byte é
  Input::Feed(InputEvent::TextEvent("e"));
  input->BeginFrame();
  EXPECT_EQ(name->text(), "hell");
  EXPECT_EQ(name->caretPosition(), 2);
  EXPECT_EQ(changed, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9ll", "hll", "hell"}));
  EXPECT_TRUE(Input::keyboardCaptured());
  ui->Rebuild();
  EXPECT_EQ(name->textComponent->text, "hell");
  EXPECT_FALSE(name->placeholder->enabled());

  // Escape puts back the text from when the field was focused and ends the edit.
  Input::Feed(InputEvent::KeyEvent(true, Key::Escape));
  input->BeginFrame();
  EXPECT_EQ(name->text(), "");
  EXPECT_FALSE(name->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{""});
  EXPECT_FALSE(Input::keyboardCaptured());

  // Numbers: no letters, one point, a minus only in front, and the limit counts characters.
  ui->Press({100, 130});
  struct Typing {
    const char* typed;
    const char* result;
  };
  const Typing typing[] = {{"12a.5.", "12.5"}, {"-", "12.5"}, {"9999", "12.599"}};
  for (const Typing& t : typing) {
    SCOPED_TRACE(t.typed);
    ui->TypeText(t.typed);
    EXPECT_EQ(amount->text(), t.result);
  }
  amount->SetCaretPosition(0);
  ui->EditKey(UiEditKey::Delete);
  ui->TypeText("-");
  EXPECT_EQ(amount->text(), "-2.599");
  amount->SetText("x-1.5.5y");  // set from code: filtered the same way
  EXPECT_EQ(amount->text(), "-1.55");

  // A press elsewhere ends the edit; a press on the other field moves the focus there.
  ended.clear();
  ui->Press({100, 30});
  EXPECT_TRUE(name->isFocused());
  ui->TypeText("Tovi");
  ui->Press({1000, 1000});
  EXPECT_EQ(ui->focusedField(), nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"Tovi"});
  ui->TypeText("lost");  // nothing is focused
  EXPECT_EQ(name->text(), "Tovi");

  // Enter ends the edit; a read-only field cannot be changed by typing.
  name->readOnly = true;
  ui->Press({100, 30});
  ui->TypeText("zz");
  ui->EditKey(UiEditKey::Backspace);
  ui->EditKey(UiEditKey::Enter);
  EXPECT_EQ(name->text(), "Tovi");
  EXPECT_FALSE(name->isFocused());
}

TEST_F(WidgetsTest, DrawListsShowStateClipAndToasts) {
  GameObject* c = MakeCanvas("Main");
  Button* on = MakeButton("On", c, {0, 0}, {200, 100});
  Button* off = MakeButton("Off", c, {300, 0}, {200, 100});
  off->interactable = false;
  GameObject* view = Box("View", c, {0, 200}, {200, 100});
  view->AddComponent<ScrollRect>()->content = RT(Panel("Content", view, {0, 0}, {200, 400})->gameObject());
  view->AddComponent<CanvasGroup>()->alpha = 0.5f;
  on->GetComponent<Image>()->color = {1, 0, 0, 1};
  off->GetComponent<Image>()->color = {1, 0, 0, 1};
  on->gameObject()->GetComponentInChildren<Text>()->text = "Buy <color=green>now</color>";

  Toast::Show("Saved", 1.5f);
  Frames(1);
  const auto& lists = ui->drawLists();
  ASSERT_EQ(lists.size(), 2u);  // the canvas, then the toast overlay
  const auto& cmds = lists[0].commands;
  std::vector<UiCommandType> types;
  for (auto& k : cmds) types.push_back(k.type);
  using T = UiCommandType;
  EXPECT_EQ(types, (std::vector<T>{T::Image, T::Text, T::Image, T::Text, T::PushClip, T::Image, T::PopClip}));
  // The disabled button is visibly greyed and faded; the pressable one is its own colour.
  EXPECT_EQ(cmds[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_LT(cmds[2].color.r, 0.9f);
  EXPECT_LT(cmds[2].color.a, 0.6f);
  ASSERT_EQ(cmds[1].runs.size(), 2u);
  EXPECT_EQ(cmds[1].runs[1].text, "now");
  EXPECT_EQ(cmds[4].min, glm::vec2(0, 200));
  EXPECT_EQ(cmds[4].max, glm::vec2(200, 300));
  EXPECT_FLOAT_EQ(cmds[5].color.a, 0.5f);  // faded by its group
  EXPECT_EQ(lists[1].commands.back().runs.at(0).text, "Saved");

  // Held down, a button shows its pressed tint.
  ui->PointerDown(1, {100, 50});
  ui->Rebuild();
  EXPECT_LT(ui->drawLists()[0].commands[0].color.r, 0.9f);
  ui->PointerUp(1, {100, 50});

  // Toasts go after their time, in real seconds even when the game is paused.
  Time::timeScale = 0.f;
  Frames(80);  // 1.33 s
  EXPECT_EQ(Toast::Visible(), std::vector<std::string>{"Saved"});
  Frames(12);
  EXPECT_TRUE(Toast::Visible().empty());
  EXPECT_TRUE(ui->drawLists().back().commands.empty());
  Time::timeScale = 1.f;
}

}  // namespace
