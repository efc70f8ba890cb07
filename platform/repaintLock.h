#pragma once

class QWidget;

// Suppresses repainting of a window while it is refilled; painting resumes, with one repaint,
// when the guard goes out of scope on whatever path.
class RepaintLock {
public:
    explicit RepaintLock(QWidget* window);
    ~RepaintLock();
    RepaintLock(const RepaintLock&) = delete;
    RepaintLock& operator=(const RepaintLock&) = delete;

private:
    QWidget* window;
    bool wasEnabled;
};
