/*
 * Edits one line of UTF-8 text, with the caret kept as a byte offset and the input method's
 * composition kept apart from the value until it is committed. Typing events come in through
 * Apply, which changes the value through Insert or ChangeValue; ShowText then gives value and
 * composition together to the label and to on_display. TextCaret works out its place at draw time
 * from the label's settings and the field's state. A handler may destroy the field, so each loop
 * over handlers walks a copy of the list and checks a Ref before every call.
 */
#include "platform/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/fonts.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {

// In UTF-8 the bytes after a character's first have the top bits 10: 0x82 & 0xC0 is 0x80, while
// the lead byte 0xE3 gives 0xC0.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps back by a whole code point: in "aé", which is 3 bytes long, offset 3 goes to 1, not 2. A
// letter and a separate combining mark are two steps.
size_t PreviousBoundary(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(s[at])) --at;
  return at;
}

// An offset at or past the end gives the size, so a caret at the end stays there.
size_t NextBoundary(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && IsContinuation(s[at])) ++at;
  return at;
}

// Valid UTF-8 without control characters (a field is one line of plain text).
std::vector<uint32_t> CleanCodepoints(std::string_view text) {
  std::vector<uint32_t> cps = DecodeUtf8(text);
  // Line breaks and tabs are removed too, not turned into spaces, so pasted lines run together.
  std::erase_if(cps, [](uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
  return cps;
}

std::string Clean(std::string_view text) {
  return EncodeUtf8(CleanCodepoints(text));
}

// Every code point has exactly one byte that is not a continuation, so counting those needs no
// decoding.
size_t CodepointCount(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

double Now() {
  Engine* e = Engine::current_or_null();
  return e != nullptr ? e->time().realtime : 0.0;
}

}  // namespace

void TextInput::Deserialize(FieldReader& f) {
  PressTarget::Deserialize(f);
  f.Read("label", label);
  f.Read("character_limit", character_limit);
  f.Read("caret_color", caret_color);
  std::string text;
  // The value comes last because SetText cuts it to character_limit, which must be known by then.
  // Loading does not call on_change.
  if (f.Read("value", text)) SetText(text, false);
}

void TextInput::Awake() {
  Node* host = node();
  if (Label* l = text_label()) {
    l->markup = false;  // typed text is data: "[ff0000]" shows as typed
    host = l->node();
  }
  // An existing child of this name is kept, so a second Awake adds no second caret.
  if (host->Find("Caret") == nullptr) {
    auto* caret = host->CreateChild("Caret")->AddComponent<TextCaret>();
    caret->width = caret->height = 0.0f;
    if (Label* l = text_label()) caret->depth = l->depth + 1;
  }
  ShowText();
}

void TextInput::OnDisable() {
  Blur();
}

// The label is looked up on each call and may be null, so callers check it. An empty name means a
// label on the field's own node.
Label* TextInput::text_label() const {
  if (label.empty()) return GetComponent<Label>();
  Node* n = node()->Find(label);
  return n != nullptr ? n->GetComponent<Label>() : nullptr;
}

void TextInput::OnPressed(bool pressed) {
  if (pressed) Focus();
}

void TextInput::Focus() {
  // Set even when the field already has the focus, so a press restarts the blink with the caret
  // showing.
  focus_time_ = Now();
  all_selected_ = false;  // a press in the field ends a selection
  if (focused_) return;
  focused_ = true;
  if (UiSystem* ui = UiSystem::current()) ui->SetFocus(this);
  ShowText();
}

void TextInput::Blur() {
  if (!focused_) return;
  // Cleared before ReleaseFocus, so a Blur called from inside it would return at once.
  focused_ = false;
  all_selected_ = false;
  // An unfinished composition is dropped, not committed, and the label goes back to the plain
  // value.
  composition_.clear();
  composition_cursor_ = 0;
  if (UiSystem* ui = UiSystem::current()) ui->ReleaseFocus(this);
  ShowText();
}

void TextInput::SetText(const std::string& text, bool notify) {
  // The limit counts code points, so the text is cut before it is encoded and no character loses
  // part of its bytes.
  std::vector<uint32_t> cps = CleanCodepoints(text);
  if (character_limit > 0 && cps.size() > static_cast<size_t>(character_limit))
    cps.resize(static_cast<size_t>(character_limit));
  composition_.clear();
  composition_cursor_ = 0;
  all_selected_ = false;
  std::string next = EncodeUtf8(cps);
  // The size is taken here because next is moved from below.
  const size_t end = next.size();
  if (notify) {
    ChangeValue(std::move(next), end);
  } else {
    // ChangeValue would call on_change, so the quiet way sets value and caret itself; on_display
    // can still run from ShowText.
    value_ = std::move(next);
    caret_ = end;
    ShowText();
  }
}

void TextInput::Apply(const TextEvent& event) {
  focus_time_ = Now();
  switch (event.kind) {
    case TextEvent::Kind::Commit:
      // The composition was a preview of this text and has to go first, or both would be shown.
      composition_.clear();
      composition_cursor_ = 0;
      Insert(Clean(event.text));
      // Insert returns early when the text is empty or the limit leaves no room, and the old
      // composition must leave the label even then.
      ShowText();
      return;
    case TextEvent::Kind::Compose:
      composition_ = Clean(event.text);
      // A composition takes the selection's place as it starts.
      if (!composition_.empty() && all_selected_) {
        all_selected_ = false;
        ChangeValue("", 0);
      }
      // The cursor counts code points and is held to the cleaned text, which can be shorter than
      // the text sent.
      composition_cursor_ =
          std::clamp(event.cursor, 0, static_cast<int>(CodepointCount(composition_)));
      ShowText();
      return;
    case TextEvent::Kind::Key:
      break;
  }
  if (!composition_.empty()) return;  // the input method edits its own text
  if (all_selected_) {
    all_selected_ = false;
    switch (event.key) {
      case EditKey::Backspace:
      case EditKey::Delete:
        ChangeValue("", 0);
        return;
      case EditKey::Left:
      case EditKey::Home:
        caret_ = 0;  // the caret goes to the selection's start
        return;
      case EditKey::Right:
      case EditKey::End:
        caret_ = value_.size();
        return;
      // These two go on to the switch below with the selection already ended: Enter submits, and
      // SelectAll selects again.
      case EditKey::Enter:
      case EditKey::SelectAll:
        break;
    }
  }
  switch (event.key) {
    case EditKey::SelectAll:
      all_selected_ = !value_.empty();
      caret_ = value_.size();
      break;
    case EditKey::Backspace:
      if (caret_ > 0) {
        // With "aé" and the caret at 3, from is 1, so one key press removes both bytes of the last
        // character.
        const size_t from = PreviousBoundary(value_, caret_);
        ChangeValue(value_.substr(0, from) + value_.substr(caret_), from);
      }
      break;
    case EditKey::Delete:
      if (caret_ < value_.size())
        ChangeValue(value_.substr(0, caret_) + value_.substr(NextBoundary(value_, caret_)), caret_);
      break;
    case EditKey::Left:
      caret_ = PreviousBoundary(value_, caret_);
      break;
    case EditKey::Right:
      caret_ = NextBoundary(value_, caret_);
      break;
    case EditKey::Home:
      caret_ = 0;
      break;
    case EditKey::End:
      caret_ = value_.size();
      break;
    case EditKey::Enter: {
      Ref<TextInput> self(this);
      auto handlers = on_submit;
      for (auto& h : handlers) {
        if (!self) return;
        h(value_);
      }
      break;
    }
  }
}

void TextInput::Insert(const std::string& text) {
  if (text.empty()) return;
  // Typing over a selection replaces it.
  const size_t from = all_selected_ ? 0 : caret_;
  const size_t to = all_selected_ ? value_.size() : caret_;
  all_selected_ = false;
  std::string add = text;
  if (character_limit > 0) {
    // A selection is all of the text: what stays is either nothing or all of it.
    const size_t have = from == to ? CodepointCount(value_) : 0;
    // A limit of 10 with 8 present leaves room for 2, so a paste of 5 keeps its first 2. A value
    // already over the limit gives 0 instead of an unsigned wrap.
    const size_t room = have < static_cast<size_t>(character_limit)
                            ? static_cast<size_t>(character_limit) - have
                            : 0;
    std::vector<uint32_t> cps = DecodeUtf8(add);
    if (cps.size() > room) cps.resize(room);
    add = EncodeUtf8(cps);
  }
  if (add.empty() && from == to) return;
  ChangeValue(value_.substr(0, from) + add + value_.substr(to), from + add.size());
}

void TextInput::ChangeValue(std::string next, size_t caret) {
  // The caret moves even when the text stays the same, as when "a" is typed over a selected "a";
  // on_change is not called then.
  caret_ = std::min(caret, next.size());
  if (next == value_) {
    ShowText();
    return;
  }
  value_ = std::move(next);
  // Value, caret and label are up to date before the first handler runs. A handler may change the
  // value again, and the ones after it get the newer text.
  ShowText();
  Ref<TextInput> self(this);
  auto handlers = on_change;
  for (auto& h : handlers) {
    if (!self) return;
    h(value_);
  }
}

std::string TextInput::display_text() const {
  if (composition_.empty()) return value_;
  // With the value "abcd", the caret at 2 and the composition "XY" this gives "abXYcd".
  return value_.substr(0, caret_) + composition_ + value_.substr(caret_);
}

size_t TextInput::display_caret() const {
  size_t at = 0;
  // Turns code points into bytes: a caret at 2 and a cursor of 1 in a composition of three-byte
  // characters give 2 + 3 = 5.
  for (int i = 0; i < composition_cursor_; ++i) at = NextBoundary(composition_, at);
  return caret_ + at;
}

void TextInput::ShowText() {
  if (node() == nullptr) return;
  std::string shown = display_text();
  // The label is set even when the text equals shown_, so a label changed from elsewhere gets it
  // back, while on_display hears of real changes alone.
  if (Label* l = text_label()) l->text = shown;
  if (shown == shown_) return;
  shown_ = std::move(shown);
  Ref<TextInput> self(this);
  auto handlers = on_display;
  for (auto& h : handlers) {
    if (!self) return;
    h(shown_);
  }
}

bool TextInput::caret_visible() const {
  // The caret shows in the first half of each second since focus_time_: at 0.3 and 1.2 seconds,
  // but not at 0.7.
  return focused_ && std::fmod(Now() - focus_time_, 1.0) < 0.5;
}

void TextCaret::Draw(DrawContext& ctx, const UiRoot& root) {
  auto* input = node()->GetComponentInParent<TextInput>();
  if (input == nullptr || !input->focused()) return;
  Label* label = input->text_label();
  if (label == nullptr) return;
  const float units = root.top_root().units_to_ui;
  const Vec2 scale = root.ReferenceScaleOf(*label->node());
  if (units <= 0.0f) return;
  // Text is measured in pixels and scaled back: a font size of 20 at 1.5 units is measured at 30
  // pixels, and a width of 60 then becomes 60 / 1.5 = 40 at scale 1.
  const float sx = std::fabs(scale.x) / units, sy = std::fabs(scale.y) / units;
  const int size = label->final_font_size() > 0 ? label->final_font_size() : label->font_size;
  TextStyle style;
  style.pixel_size = std::max(1, static_cast<int>(std::lround(size * units)));
  style.bold = label->bold;
  const std::string shown = input->display_text();
  auto width_of = [&](size_t bytes) {
    return ctx.fonts.MeasureWidth(std::string_view(shown).substr(0, bytes), style) * sx;
  };
  const Rect box = label->ReferenceRect(root);
  const float full = width_of(shown.size());
  const bool rtl = label->resolved_rtl();
  TextAlign align = label->align;
  if (align == TextAlign::Automatic) align = rtl ? TextAlign::Right : TextAlign::Left;
  float left = box.x + box.w / 2 - full / 2;
  if (align == TextAlign::Left) left = box.x;
  if (align == TextAlign::Right) left = box.x + box.w - full;
  auto x_at = [&](size_t bytes) {
    const float w = width_of(bytes);
    // Right-to-left text runs from its right edge: with left 0, a full width of 100 and 30 before
    // the caret, the caret stands at 70.
    return rtl ? left + full - w : left + w;
  };
  const float h = ctx.fonts.LineHeight(style) * sy;
  float bottom = box.y + box.h / 2 - h / 2;
  // y grows upward, so a line at the top has its lower edge one line height below the box's upper
  // edge.
  if (label->valign == VerticalAlign::Top) bottom = box.y + box.h - h;
  if (label->valign == VerticalAlign::Bottom) bottom = box.y;
  const float x = x_at(input->display_caret());
  // Stored before the blink is checked, so spot() stays current while the caret is hidden.
  spot_ = {x, bottom};
  Color c = input->caret_color;
  c.a *= label->FinalAlpha();
  if (!input->composition().empty()) {
    // In right-to-left text b lies left of a, hence min and fabs.
    const float a = x_at(input->caret());
    const float b = x_at(input->caret() + input->composition().size());
    ctx.renderer.FillRect({std::min(a, b), bottom, std::fabs(b - a), 2.0f}, c);
  }
  if (input->all_selected()) {
    const float a = x_at(0), b = x_at(shown.size());
    Color mark = c;
    mark.a *= 0.35f;
    ctx.renderer.FillRect({std::min(a, b), bottom, std::fabs(b - a), h}, mark);
  }
  if (input->caret_visible()) ctx.renderer.FillRect({x - 1.0f, bottom, 2.0f, h}, c);
}

}  // namespace zv
