#pragma once
// A one-line text entry. A press focuses it; while focused, typed text is inserted at the caret
// and editing keys work. Leaving it (Enter, a press elsewhere, Escape which also restores the
// text it had when focused) ends the edit and runs onEndEdit.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

enum class InputContentType : uint8_t { Standard, IntegerNumber, DecimalNumber };
enum class UiEditKey : uint8_t { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

class InputField final : public Selectable {
  TOVI_COMPONENT(InputField)
 public:
  Ref<Text> textComponent;  // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: unlimited; counted in characters, not bytes
  InputContentType contentType = InputContentType::Standard;
  bool readOnly = false;
  glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.f};
  float caretWidth = 3.f;  // canvas units
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void Fields(FieldVisitor& v) override;
  bool SetFieldAsInput(std::string_view name, const FieldPtr& value) override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  // Both apply the content type and the character limit.
  void SetText(std::string_view t);
  void SetTextWithoutNotify(std::string_view t);
  int caretPosition() const { return caret_; }  // in characters
  void SetCaretPosition(int pos);
  bool isFocused() const;

  // Editing, as the focused field.
  void Insert(std::string_view utf8);
  void Key(UiEditKey key);

  void OnPointerDown(PointerEventData& e) override;
  void PrepareLayout() override;
  // Whether the caret shows now (it blinks, and stays on for a moment after each edit).
  bool caretVisible() const;

 private:
  friend class UiSystem;
  std::string Filter(std::string_view current, int caret, std::string_view add) const;
  void Replace(std::string t, int caret, bool notify);
  void OnFocus();
  void OnBlur(bool restore);
  std::string text_;
  int caret_ = 0;
  std::string textAtFocus_;
  double lastEditTime_ = 0;
};

}  // namespace engine
