#pragma once
// The desktop clipboard: the stand-in of a phone's share sheet puts the shared text there.
// Tests install a RecordingClipboard instead.
#include <string>
#include <vector>

namespace zv {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be placed (no desktop session).
  virtual bool SetText(const std::string& utf8) = 0;
};

// SDL's clipboard of the window's desktop session.
class SdlClipboard : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override;
};

// Keeps the texts instead.
class RecordingClipboard : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override {
    texts.push_back(utf8);
    return true;
  }
  std::vector<std::string> texts;
};

}  // namespace zv
