#pragma once
// Work that runs on a thread of its own while the window's event loop goes
// on (the spreadsheet's packing, which its library cannot interrupt). The
// window may stop waiting for it (a cancel): the work then ends by itself on
// its thread and releases there what it holds; the program waits for such
// works only when it ends.
#include <functional>

namespace ui {

// Runs `trabajo` aside while the window's event loop runs, with `latido` every
// `msLatido` of the application's clock. True once the work is done; false as
// soon as `abandonar` says so (it is asked whenever the window has handled
// what came in, and at each beat): the work goes on by itself. Without a
// thread to be had the work runs here.
bool AparteMientrasSigueLaVentana(std::function<void()> trabajo, const std::function<void()>& latido,
                                  const std::function<bool()>& abandonar, int msLatido = 100);

// Runs `trabajo` aside and waits for its end while the window's event loop
// goes on without the user's clicks and keys (they come after): for work
// that is bounded by itself, as a request to a service that may not answer.
// Without a thread to be had the work runs here.
void AparteSinEntrada(std::function<void()> trabajo);

// Runs `trabajo` on a thread of its own without waiting for it (releasing
// what it holds there), as a work given up; without a thread it is released
// here.
void SoltarAparte(std::function<void()> trabajo);

// Works the window stopped waiting for that have not ended yet.
int TrabajosAbandonados();
// Waits until every one of them has ended.
void EsperarTrabajosAbandonados();

// While set, a work started aside waits before it begins (tests stop it there
// to see that the window does not wait for it).
void RetenerTrabajos(bool retener);

}  // namespace ui
