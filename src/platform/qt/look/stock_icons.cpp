#include "stock_icons.h"

#include <QPainter>
#include <QPixmap>
#include <map>

namespace rt {

namespace {

struct Stock {
  const char* theme;
  QStyle::StandardPixmap fallback;
};

const std::map<std::string, Stock>& stocks() {
  static const std::map<std::string, Stock> table = {
      {"Open!", {"document-open", QStyle::SP_DialogOpenButton}},
      {"Exit!", {"application-exit", QStyle::SP_DialogCloseButton}},
      {"Save!", {"document-save", QStyle::SP_DialogSaveButton}},
      {"Print!", {"document-print", QStyle::SP_FileIcon}},
      {"New!", {"document-new", QStyle::SP_FileIcon}},
      {"Help!", {"help-contents", QStyle::SP_DialogHelpButton}},
      {"Cut!", {"edit-cut", QStyle::SP_FileIcon}},
      {"Copy!", {"edit-copy", QStyle::SP_FileIcon}},
      {"Paste!", {"edit-paste", QStyle::SP_FileIcon}},
      {"Undo!", {"edit-undo", QStyle::SP_ArrowBack}},
  };
  return table;
}

}  // namespace

QIcon stockIcon(const std::string& name, const QStyle* style) {
  // Decoding the style's pictures is costly and every menu swap asks again: keep each icon.
  static std::map<std::pair<std::string, const QStyle*>, QIcon> made;
  auto key = std::make_pair(name, style);
  if (auto found = made.find(key); found != made.end())
    return found->second;
  auto stock = stocks().find(name);
  QIcon icon = stock == stocks().end()
                   ? style->standardIcon(QStyle::SP_FileIcon)
                   : QIcon::fromTheme(QLatin1String(stock->second.theme),
                                      style->standardIcon(stock->second.fallback));
  made.emplace(key, icon);
  return icon;
}

}  // namespace rt
