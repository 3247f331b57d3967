#pragma once
// An editable combo box of the forms acts when the user chooses: an item of
// its list (mouse or arrow keys) or Enter in its edit field. Leaving the box,
// or opening its list, leaves its text as typed and runs nothing, even when
// that text names an item of the list; so does the wheel turned over it
// while the focus is elsewhere.
#include <functional>

class QComboBox;

namespace ui {

// `alElegir` runs once for each choice from the list. With `conIntro`, Enter
// in the edit field runs it too, whatever the text (a text that names no item
// is the handler's to refuse); without it, Enter is left to the box's owner.
void ConectarEleccion(QComboBox* lista, std::function<void()> alElegir, bool conIntro);

}  // namespace ui
