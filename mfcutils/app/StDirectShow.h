#pragma once

// A COM initialisation scope for the thread that constructs it.
class StDirectShow {
public:
    StDirectShow();
    StDirectShow(const StDirectShow& other) = delete;
    StDirectShow& operator=(const StDirectShow& other) = delete;
    virtual ~StDirectShow();

    static StDirectShow* sDirectShow;
};
