// One fill and one walk of a tree of N items, for counting instructions with callgrind:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='qv_collect_*'
//            qv_menutree_once ours|bare flat|deep|bushy N
//
// Building the menu, the window and the application is not collected: only the call of
// qv_collect_ours (fill_tree_with_menu, then uf_traverse_tree) or qv_collect_bare (inserting the
// same labels into a bare QTreeWidget, then reading them breadth first).

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "menutree_cases.h"

namespace {
mtbench::Ours* ours = nullptr;
mtbench::Bare* bare = nullptr;
mtbench::SyntheticMenu* menu = nullptr;
const mtbench::Layout* layout = nullptr;
long found = 0;
}  // namespace

extern "C" __attribute__((noinline)) void qv_collect_ours() {
  ours->fill(*menu);
  found = ours->walk();
}

extern "C" __attribute__((noinline)) void qv_collect_bare() {
  bare->fill(*layout);
  found = bare->walk();
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  mtbench::Shape shape;
  const std::string side = argc > 1 ? argv[1] : "";
  if (argc != 4 || (side != "ours" && side != "bare") || !mtbench::parseShape(argv[2], shape)) {
    std::fprintf(stderr, "usage: %s ours|bare flat|deep|bushy N\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[3]);
  const mtbench::Layout items = mtbench::layoutOf(shape, n);
  layout = &items;
  if (side == "ours") {
    auto synthetic = std::make_unique<mtbench::SyntheticMenu>(items);
    auto tree = std::make_unique<mtbench::Ours>();
    menu = synthetic.get();
    ours = tree.get();
    qv_collect_ours();
    tree.reset();
  } else {
    auto tree = std::make_unique<mtbench::Bare>();
    bare = tree.get();
    qv_collect_bare();
  }
  std::printf("%s %s %d: %ld items walked\n", side.c_str(), argv[2], n, found);
  return found == n ? 0 : 1;
}
