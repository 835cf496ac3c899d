#!/usr/bin/env bash
# Checks the built manual pages: groff reads them without a warning, and each names every command
# of the program's menus and what a line break does to the melody (two notes on consecutive lines
# without a space are joined: 8c1 and 8d1 give 8c18d1).
# Usage: check_manual_pages.sh GROFF PAGE...
set -euo pipefail
groff=$1
shift

# The menu items and the import dialog's controls, as the program captions them (without the
# access key marks).
commands=(
  "Herramientas → Convertir" "Archivo → Cargar predeterminada" "Archivo → Importar melodía..."
  "Abrir archivo..." "Transponer" "Empezar en" "Archivo → Exportar..."
  "Archivo → Imprimir hoja de teclas..." "Edición → Copiar como tono RTTTL"
  "Herramientas → Escuchar" "Herramientas → Detener" "Herramientas → Tempo"
  "Herramientas → Guía paso a paso..."
)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 "$groff" -k -man -Tutf8 -ww -z "$page" 2>&1 || true)
  [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
  # The text as a reader sees it, on one line with single spaces, so that a caption broken over
  # two lines is found.
  text=$(LC_ALL=C.UTF-8 "$groff" -k -man -Tutf8 -P-cbou "$page" 2>/dev/null | tr -s ' \n' '  ')
  for command in "${commands[@]}"; do
    [[ $text == *"$command"* ]] || fail "$page does not name \"$command\""
  done
  [[ $text == *"8c18d1"* ]] || fail "$page does not show what a line break without a space does"
done

[ "$failures" -eq 0 ] || exit 1
echo "the manual pages name every command"
