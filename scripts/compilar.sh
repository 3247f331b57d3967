#!/usr/bin/env bash
# Builds the given targets of build/ showing one progress line instead of
# ninja's line per file; the whole output is kept in build/compilacion.log
# and its end shown when the build fails.
#   scripts/compilar.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
registro=build/compilacion.log
mkdir -p build
proximo=0
terminal=0
if [ -t 2 ]; then terminal=1; fi
set +e
NINJA_STATUS='@@%f/%t@@ ' cmake --build build --target "$@" 2>&1 | tee "$registro" | {
  while IFS= read -r linea; do
    # The check of the globbed folders comes first as "0 of N": no file yet.
    if [[ $linea =~ ^@@([0-9]+)/([0-9]+)@@ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
      hechos=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      porcentaje=$((100 * hechos / total))
      if [ "$terminal" -eq 1 ]; then
        printf '\rCompilando: %d de %d archivos (%d %%)' "$hechos" "$total" "$porcentaje" >&2
        mostrado=1
      elif [ "$porcentaje" -ge "$proximo" ]; then
        printf 'Compilando: %d de %d archivos (%d %%)\n' "$hechos" "$total" "$porcentaje" >&2
        proximo=$((porcentaje - porcentaje % 10 + 10))
      fi
    fi
  done
  if [ "${mostrado:-0}" -eq 1 ]; then printf '\n' >&2; fi
  if [ -z "${hechos:-}" ]; then echo "Compilación al día: no había nada que compilar." >&2; fi
}
estado=${PIPESTATUS[0]}
set -e
if [ "$estado" -ne 0 ]; then
  echo "La compilación falló; el final de $registro:" >&2
  grep -v '^@@' "$registro" | tail -n 60 >&2
  exit "$estado"
fi
