// A stand-in for the window's dialogs: answers file pickers from queues that
// the test fills and records every dialog and message box it was asked for.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Dialogs.h"

class TFakeDialogs : public TDialogs {
public:
    TFakeDialogs() { SetDialogs(this); }
    ~TFakeDialogs() override { SetDialogs(nullptr); }

    // Answers of the next pickers; an empty queue answers "cancelled".
    std::deque<std::optional<QString>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;

    QStringList OpenFilters;
    QStringList SaveFilters;
    QStringList SaveSuffixes;
    // The text of every message box, by icon, and every box whole.
    QStringList Informations;
    QStringList Errors;
    std::vector<TMessage> Messages;
    // Answers of the next passphrase prompts (empty: cancelled) and
    // questions, and what each asked; a question with no answer queued gets
    // QuestionAnswer (Yes when true).
    std::deque<std::optional<QString>> PassphraseAnswers;
    std::deque<bool> QuestionAnswers;
    bool QuestionAnswer = true;
    QStringList PassphrasePrompts;
    QStringList Questions;
    // Called as each passphrase prompt opens, before its answer is taken.
    std::function<void()> OnPassphrase;

    std::optional<QString> OpenFile(QWidget*, const QString& Filter) override {
        OpenFilters << Filter;
        return Next(OpenAnswers);
    }
    std::optional<QString> SaveFile(QWidget*, const QString& Filter,
                                    const QString& DefaultSuffix) override {
        SaveFilters << Filter;
        SaveSuffixes << DefaultSuffix;
        return Next(SaveAnswers);
    }
    void Information(QWidget* Parent, const QString& Text) override {
        Show(Parent, {TMessage::TIcon::Information, Text, {}, {}});
    }
    void Error(QWidget* Parent, const QString& Text) override {
        Show(Parent, {TMessage::TIcon::Error, Text, {}, {}});
    }
    void Show(QWidget*, const TMessage& Message) override {
        (Message.Icon == TMessage::TIcon::Error ? Errors : Informations) << Message.Text;
        Messages.push_back(Message);
    }
    std::optional<QString> Passphrase(QWidget*, const QString& Prompt) override {
        PassphrasePrompts << Prompt;
        if (OnPassphrase) OnPassphrase();
        return Next(PassphraseAnswers);
    }
    bool Question(QWidget*, const QString& Text) override {
        Questions << Text;
        bool Answer = QuestionAnswer;
        if (!QuestionAnswers.empty()) {
            Answer = QuestionAnswers.front();
            QuestionAnswers.pop_front();
        }
        return Answer;
    }

private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& Answers) {
        std::optional<QString> Answer;
        if (!Answers.empty()) {
            Answer = std::move(Answers.front());
            Answers.pop_front();
        }
        return Answer;
    }
};
