#pragma once
// TScreencastsForm, "Εκπαιδευτικά video": the program's training videos,
// listed by "Screencasts/Screencasts.cfg" of the documentation folder (one
// video a line: its title, a comma, its file name). A video present in the
// "Screencasts" folder opens with the user's video player.
#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vialtro {

struct TScreencast {
    std::string Title;
    std::string FileName;  // empty when the line names no acceptable file
};

// The lines of a list file. A file name is accepted only as a bare name of a
// video file: no folder, no "." or "..", no control characters, not
// starting with "-", and a video extension; any other stays empty, so that
// a list from elsewhere cannot make the program open a path of its choice.
std::vector<TScreencast> ParseScreencastList(const std::string& Text);
bool IsBareVideoFileName(const std::string& Name);

class TScreencastsForm : public QDialog {
public:
    explicit TScreencastsForm(QWidget* Parent = nullptr);
    // The folder of the list and the videos.
    static std::filesystem::path Folder();
    void RefreshList();
    const std::vector<TScreencast>& Items() const { return FItems; }
    std::vector<QLabel*> Labels;
    // Opens the video of that line when its file exists; tests replace it.
    std::function<bool(const std::string&)> OpenVideo;
    void LabelClick(int Index);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::vector<TScreencast> FItems;
    QVBoxLayout* FList = nullptr;
};

// Shows the window modally.
void ShowScreencasts(QWidget* Parent);

}  // namespace vialtro
