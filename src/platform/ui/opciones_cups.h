#pragma once
// Qt's key for the CUPS options a printer sends with its job (qcups_p.h), as
// name and value in turn: the print dialogs leave there the queue's own
// options (its properties' "job options", the printer's features and its
// "PageSize").
#include <QPrintEngine>

namespace ui {

inline constexpr auto kOpcionesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace ui
