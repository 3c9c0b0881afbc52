/*
 * Keeps the text and caret of an entry field. Typed text, deletions and SetText all end in
 * Replace, which clamps the caret, stores the string and can raise onValueChanged; added text goes
 * through Filter first. The caret counts code points while text_ holds bytes, so edits convert
 * with ByteOffset before cutting the string. UiSystem holds which field has the focus, and
 * PrepareLayout copies the current text to the Text component and switches the placeholder.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// UTF-8 helpers: fields count characters (code points), strings hold bytes.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that start a character: "né" is three bytes and gives 2.
int CharCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Byte index where character number `chars` starts, for cutting a string at the caret. In "né", 1
// gives 1 and 2 gives 3, the end; a count past the end also gives the size.
std::size_t ByteOffset(std::string_view s, int chars) {
  std::size_t i = 0;
  for (int n = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (n == chars) return i;
      ++n;
    }
  }
  return s.size();
}

// Splits off the next whole character; an invalid lead byte comes out alone.
std::string_view NextChar(std::string_view s, std::size_t& i) {
  const std::size_t start = i++;
  while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(start, i - start);
}

UiSystem* SystemOf(const Component* c) {
  Scene* s = c->gameObject() ? c->gameObject()->scene() : nullptr;
  return s ? s->FindSystem<UiSystem>() : nullptr;
}

}  // namespace

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
  v("characterLimit", characterLimit);
  v("contentType", contentType);
  v("readOnly", readOnly);
  v("caretColor", caretColor);
  v("caretWidth", caretWidth);
  v("text", text_);
}

bool InputField::SetFieldAsInput(std::string_view name, const FieldPtr& value) {
  // Only `text` is taken over here, so that loaded values pass the filter and the limit in
  // SetText.
  const std::string* const* t = std::get_if<std::string*>(&value);
  if (name != "text" || !t) return false;
  SetText(**t);
  return true;
}

bool InputField::isFocused() const {
  UiSystem* ui = SystemOf(this);
  return ui && ui->focusedField() == this;
}

// Returns the part of `add` that may go in at `caret`, judged as if each accepted character were
// already there. With "12", caret 0 and "-3" in a number field, the minus passes at pos 0 and the
// 3 at pos 1, so "-3" is returned.
std::string InputField::Filter(std::string_view current, int caret, std::string_view add) const {
  std::string out;
  int count = CharCount(current);
  bool hasMinus = current.find('-') != std::string_view::npos;
  bool hasPoint = current.find('.') != std::string_view::npos;
  int pos = caret;
  for (std::size_t i = 0; i < add.size();) {
    const std::string_view ch = NextChar(add, i);
    // The rest is cut rather than the whole refused: with limit 5, adding "xyz" to "abc" keeps
    // "xy".
    if (characterLimit > 0 && count >= characterLimit) break;
    const unsigned char c0 = static_cast<unsigned char>(ch[0]);
    if (c0 < 0x20 || c0 == 0x7F) continue;  // one line, no control characters
    if (contentType != InputContentType::Standard) {
      const bool digit = c0 >= '0' && c0 <= '9';
      const bool minus = c0 == '-' && pos == 0 && !hasMinus;
      const bool point = c0 == '.' && contentType == InputContentType::DecimalNumber && !hasPoint;
      // Nothing may go in front of a minus sign.
      const bool beforeMinus = hasMinus && pos == 0;
      if (!(digit || minus || point) || beforeMinus) continue;
      hasMinus |= minus;
      hasPoint |= point;
    }
    out += ch;
    ++count;
    ++pos;
  }
  return out;
}

void InputField::Replace(std::string t, int caret, bool notify) {
  // Set before the equality test, so the caret moves even when the text stays the same.
  caret_ = std::max(0, std::min(caret, CharCount(t)));
  if (t == text_) return;
  text_ = std::move(t);
  lastEditTime_ = Time::unscaledTime;
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view t) {
  std::string filtered = Filter("", 0, t);
  // A focused field keeps its caret where the new length allows; otherwise the huge value is
  // clamped to the end of the text.
  Replace(std::move(filtered), isFocused() ? caret_ : 1 << 30, true);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
  std::string filtered = Filter("", 0, t);
  Replace(std::move(filtered), isFocused() ? caret_ : 1 << 30, false);
}

void InputField::SetCaretPosition(int pos) {
  caret_ = std::max(0, std::min(pos, CharCount(text_)));
  lastEditTime_ = Time::unscaledTime;
}

void InputField::Insert(std::string_view utf8) {
  if (readOnly || !IsInteractable()) return;
  const std::size_t at = ByteOffset(text_, caret_);
  const std::string add = Filter(text_, caret_, utf8);
  if (add.empty()) return;
  std::string next = text_.substr(0, at) + add + text_.substr(at);
  Replace(std::move(next), caret_ + CharCount(add), true);
}

void InputField::Key(UiEditKey key) {
  const int len = CharCount(text_);
  switch (key) {
    case UiEditKey::Backspace:
    case UiEditKey::Delete: {
      if (readOnly || !IsInteractable()) return;
      // Index of the character to remove, which is also the new caret. In "abc" with caret 2,
      // Backspace gives 1 and removes b, Delete gives 2 and removes c.
      const int from = key == UiEditKey::Backspace ? caret_ - 1 : caret_;
      if (from < 0 || from >= len) return;
      const std::size_t a = ByteOffset(text_, from), b = ByteOffset(text_, from + 1);
      Replace(text_.substr(0, a) + text_.substr(b), from, true);
      return;
    }
    case UiEditKey::Left: SetCaretPosition(caret_ - 1); return;
    case UiEditKey::Right: SetCaretPosition(caret_ + 1); return;
    case UiEditKey::Home: SetCaretPosition(0); return;
    case UiEditKey::End: SetCaretPosition(len); return;
    case UiEditKey::Enter:
    case UiEditKey::Escape:
      if (UiSystem* ui = SystemOf(this); ui && ui->focusedField() == this) {
        if (key == UiEditKey::Escape) Replace(textAtFocus_, 1 << 30, true);
        ui->ClearFocus();
      }
      return;
  }
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base class returns silently in this case, so the test is repeated before taking the focus.
  if (!IsInteractable()) return;
  if (UiSystem* ui = SystemOf(this)) ui->Focus(this);
}

void InputField::OnFocus() {
  textAtFocus_ = text_;
  caret_ = CharCount(text_);
  lastEditTime_ = Time::unscaledTime;
}

void InputField::OnBlur(bool restore) {
  // Restoring first lets onEndEdit receive the final text; it runs even if nothing was changed.
  if (restore) Replace(textAtFocus_, 1 << 30, true);
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (UiSystem* ui = SystemOf(this); ui && ui->focusedField() == this) ui->ClearFocus();
}

void InputField::PrepareLayout() {
  if (Text* t = textComponent.get()) {
    // What the player typed is shown as typed, never read as tags.
    t->richText = false;
    if (t->text != text_) t->text = text_;
  }
  if (Graphic* p = placeholder.get()) {
    const bool show = text_.empty();
    if (p->enabled() != show) p->SetEnabled(show);
  }
}

bool InputField::caretVisible() const {
  const double since = Time::unscaledTime - lastEditTime_;
  // Half a second on, half off, counted from the last edit or caret move: 1.2 s leaves 0.2 and
  // shows, 1.7 s leaves 0.7 and hides.
  return since < 0.5 || std::fmod(since, 1.0) < 0.5;
}

}  // namespace engine
