# Script steps in the puzzle creator shared by the end-to-end scripts (each prints script lines).

# The template list shows three items; each click on the scroll bar's lower arrow moves it by
# one. Templates in order: Bull Cabbage Cat Dog Eggs FAV Fox GUARD Grain Hay Hen ...
scroll_down() { for _ in $(seq "$1"); do echo "click 646 734"; echo "wait 2"; done; }
# Declines the tour, then puts a fox, grain and a hen on the first dock.
add_fox_grain_hen() {
  echo "clickbutton sld but 2" # no tour, thanks
  echo "wait 3"
  scroll_down 6
  echo "click 480 590" # Fox
  echo "wait 2"
  echo "click 480 690" # Grain
  echo "wait 2"
  scroll_down 4
  echo "click 480 590" # Hen
  echo "wait 20"
}
