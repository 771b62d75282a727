#pragma once
// What lets the key benchmark's client check that each key did what it should: both programs
// print "sheets N" on their standard output (flushed at once) whenever the number of sheets in
// their client area has changed, looked at once the events of a sheet's activation have run.

#include <QMdiArea>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace bench {

inline void printSheetCounts(QMdiArea* area) {
  auto printed = std::make_shared<qsizetype>(-1);
  auto print = [area, printed] {
    const qsizetype count = area->subWindowList().size();
    if (count == *printed)
      return;
    *printed = count;
    std::printf("sheets %lld\n", static_cast<long long>(count));
    std::fflush(stdout);
  };
  QObject::connect(area, &QMdiArea::subWindowActivated, area,
                   [area, print] { QTimer::singleShot(0, area, print); });
  print();
}

}  // namespace bench
