#include "menu_news.h"

#include <QCoreApplication>
#include <QPointer>

namespace rt {

MenuNews& MenuNews::get() {
  static QPointer<MenuNews> news;
  if (!news)
    news = new MenuNews(qApp);
  return *news;
}

}  // namespace rt
