#pragma once
// The generic modal message box: a text, up to three buttons, one callback with the pressed
// button's result. Also the home of ResultType, the answer every screen reports.
#include <cstdint>
#include <functional>
#include <string>

#include "core/singleton.h"
#include "core/string_index.h"

class MessageBox : public Singleton<MessageBox> {
 public:
  enum class ResultType : int32_t {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 3,
    No = 4,
    ADOk = 5,
    YesDouble = 6,
    StageReStart = 7,
    StageHome = 8,
    ClearHome = 9,
    ClearReplay = 10,
    ClearNext = 11,
    ReturnLobbyScene = 12,
    Count = 13,
  };
  enum class ButtonType : int32_t { None = 0, Ok = 1, OkCancel = 2, YesNo = 3, YesNoCancel = 4 };
  using Callback = std::function<void(ResultType)>;

  static constexpr const char* kFolder = "Prefab/UI";
  static constexpr const char* kTemplate = "Panel_MessageBox";

  // Keeps itself across scenes and makes its one-copy pool.
  void Awake() override;

  static void Show(StringIndex message, ButtonType buttonType, Callback callback);
  // Shows the box on the scene's UI root; when it cannot be shown (no UI root, the copy in
  // use, no template) the callback at once receives None.
  static void Show(const std::string& message, ButtonType buttonType, Callback callback);
};

using ResultType = MessageBox::ResultType;
