# The golden-image comparison the end-to-end cases share (sourced by them).
golden=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../data/golden
golden_tool=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/compare_golden.py

# Compares a screenshot with its golden image, pixel by pixel; TIDEWICK_UPDATE_GOLDEN=1 writes it.
compare_golden() {
  python3 "$golden_tool" "$1" "$golden/$2.png" "${TIDEWICK_UPDATE_GOLDEN:-}"
}
