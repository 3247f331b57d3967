#pragma once
// The last few answers of a function of a text alone, by that text: the grid
// asks the same of every page's statement, and reading it on tokens again
// cost a tenth of the engine's read of the page. Only for what follows from
// the text and nothing else (no schema, setting or row), or kept by an owner
// that forgets it whenever anything else it follows from changes.
#include <QString>

#include <list>
#include <utility>

namespace ado::sqlite {

template <typename T>
class RecuerdoDeTextos {
public:
    explicit RecuerdoDeTextos(std::size_t cupo) : cupo_(cupo) {}

    // The answer for `texto`, `calcular()` when it is not kept; a copy, so a
    // later call cannot take it away.
    template <typename F>
    T De(const QString& texto, F&& calcular) {
        for (auto it = guardados_.begin(); it != guardados_.end(); ++it) {
            if (it->first != texto) continue;
            guardados_.splice(guardados_.begin(), guardados_, it);
            return guardados_.front().second;
        }
        guardados_.emplace_front(texto, calcular());
        if (guardados_.size() > cupo_) guardados_.pop_back();
        return guardados_.front().second;
    }

private:
    std::size_t cupo_;
    std::list<std::pair<QString, T>> guardados_;   // the latest asked first
};

}  // namespace ado::sqlite
