#pragma once
// TScreencastsForm, "Εκπαιδευτικά video": the program's training videos,
// listed by "Screencasts/Screencasts.cfg" of the documentation folder (one
// video a line: its title, a comma, its file name). A video present in the
// "Screencasts" folder opens with the user's video player; a missing one can
// be downloaded from the maker's web server, and the list refreshed from
// there. A download runs in the window's thread with the window kept
// responsive, a progress bar and the close button as its cancel button.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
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
    // Asks, then downloads the missing video of that line.
    void DownloadClick(int Index);
    // Asks, then downloads the list again.
    void btnUpdateClick();
    // During a download: cancels it; otherwise closes the window.
    void btnCloseClick();
    // The server addresses of the list and of a video.
    static std::string ListAddress();
    static std::string VideoAddress(const std::string& FileName);

    bool Downloading = false;
    class TGetInetFile* GetInetFile = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    std::vector<TScreencast> FItems;
    QVBoxLayout* FList = nullptr;
};

// Shows the window modally.
void ShowScreencasts(QWidget* Parent);

}  // namespace vialtro
