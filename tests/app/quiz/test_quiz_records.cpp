/*
 * Feeds JSON to QuizResponse::fromJson and QuizDetail::fromJson and compares the records, or the
 * error, that come back. List cases start from one valid quiz object, change a key, wrap it in a
 * list body and parse it; detail cases are written as single-quoted text and turned into real JSON
 * first. A refused body shows up as a JsonError, whose text holds the path of the offending value
 * and is compared in full. Functions ending in _data supply rows to the test of the same name, and
 * each test builds its own input, so the order of the tests does not matter.
 */
#include "app/data/json_reader.h"
#include "app/data/models/quiz_detail.h"
#include "app/data/models/quiz_response.h"
#include "test_environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qemi;

namespace {

// A list entry that parses as it stands. The tests change one key of a fresh copy, so a failure
// can only come from that key. The types matter as much as the values: time and batch_id are text,
// id and attempts_left are whole numbers.
QJsonObject quizJson() {
    return QJsonObject{{"id", 7},
                       {"quiz_title", "T"},
                       {"quiz_description", "D"},
                       {"batch_id", "12"},
                       {"batch_title", "B"},
                       {"attemp", 1},
                       {"time", "10"},
                       {"due_date", "2030-01-02T10:00:00"},
                       {"submitted", false},
                       {"attempts_left", 1},
                       {"result", QJsonValue::Null}};
}

// JSON written with single quotes, for readable literals.
QByteArray json(const char* text) {
    QByteArray body(text);
    // Each single quote is replaced, so a literal passed here cannot hold an apostrophe inside a
    // value: {'a':1} becomes {"a":1}.
    body.replace('\'', '"');
    return body;
}

QJsonObject parse(const char* text) {
    // Malformed text gives an empty object here rather than an error, so a typing slip in a
    // literal looks like a body without keys.
    return QJsonDocument::fromJson(json(text)).object();
}

// The quiz is the sole element of the array, which is why the paths in the expected list errors
// begin with data.0.
QJsonObject listBody(const QJsonObject& quiz) {
    return {{"success", true}, {"message", "ok"}, {"data", QJsonArray{quiz}}};
}

} // namespace

// The wire records of the quiz list (strict) and of a quiz's questions (lenient).
class TestQuizRecords : public QObject {
    Q_OBJECT

private slots:
    void listReadsEveryKey() {
        QJsonObject quiz = quizJson();
        quiz["result"] = QJsonObject{{"results_numbers", 9}, {"result", "pass"}};
        const QuizResponse r = QuizResponse::fromJson(listBody(quiz));
        QCOMPARE(r.data.size(), 1);
        const Quiz& q = r.data.first();
        QCOMPARE(q.id, 7);
        QCOMPARE(q.batchId, QString("12"));
        QCOMPARE(q.time, QString("10"));
        // Ends the test when there is no result, before the next lines dereference it.
        QVERIFY(q.result);
        QCOMPARE(q.result->resultsNumbers.value(), 9);
        QCOMPARE(q.result->result.value(), QString("pass"));
    }

    // A broken required key fails the whole list and names where it is; the result and its
    // values may be null (or absent) but not of another type.
    void listIsStrict_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
        QTest::addColumn<QString>("error");    // empty: parses

        // A default QJsonValue is null, and null is itself a tested value (see the due_date row),
        // so removal needs this separate marker.
        const QJsonValue gone(QJsonValue::Undefined);
        QTest::newRow("id missing") << "id" << gone << "missing key at data.0.id";
        QTest::newRow("time a number")
            << "time" << QJsonValue(10) << "expected a string at data.0.time";
        QTest::newRow("due_date null")
            << "due_date" << QJsonValue(QJsonValue::Null) << "expected a string at data.0.due_date";
        QTest::newRow("submitted text")
            << "submitted" << QJsonValue("yes") << "expected a boolean at data.0.submitted";
        // JSON has a single number type, so 1.5 gets past a mere check for a number; it must be
        // refused because it is not whole.
        QTest::newRow("attempts_left 1.5")
            << "attempts_left" << QJsonValue(1.5) << "expected an integer at data.0.attempts_left";
        QTest::newRow("result absent") << "result" << gone << "";
        QTest::newRow("result text")
            << "result" << QJsonValue("pass") << "expected an object at data.0.result";
        QTest::newRow("result marks null")
            << "result"
            << QJsonValue(QJsonObject{{"results_numbers", QJsonValue::Null}, {"result", "fail"}})
            << "";
        // The path goes down to the nested key, not just to result.
        QTest::newRow("result marks text")
            << "result" << QJsonValue(QJsonObject{{"results_numbers", "9"}, {"result", "fail"}})
            << "expected an integer at data.0.result.results_numbers";
        QTest::newRow("result verdict number")
            << "result" << QJsonValue(QJsonObject{{"results_numbers", 9}, {"result", 1}})
            << "expected a string at data.0.result.result";
    }
    void listIsStrict() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        QJsonObject quiz = quizJson();
        if (value.isUndefined()) {
            quiz.remove(key);
        } else {
            quiz[key] = value;
        }
        // Both outcomes are checked. A body that parses must have no expected error, and one that
        // throws must give exactly the expected text, so a row meant to parse also fails if it
        // throws.
        try {
            QuizResponse::fromJson(listBody(quiz));
            QVERIFY2(error.isEmpty(), qPrintable("parsed, expected: " + error));
        } catch (const JsonError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // Marks and verdict are separate optionals: either can be null while the other is kept, and
    // marks of 0 count as present.
    void nullMarksAndVerdictStayApart() {
        QJsonObject quiz = quizJson();
        quiz["result"] = QJsonObject{{"results_numbers", 0}, {"result", QJsonValue::Null}};
        const Quiz q = QuizResponse::fromJson(listBody(quiz)).data.first();
        QCOMPARE(q.result->resultsNumbers, std::optional<int>(0));
        QVERIFY(!q.result->result.has_value());
        quiz["result"] = QJsonObject{{"results_numbers", QJsonValue::Null}, {"result", ""}};
        const Quiz r = QuizResponse::fromJson(listBody(quiz)).data.first();
        QVERIFY(!r.result->resultsNumbers.has_value());
        QCOMPARE(r.result->result, std::optional<QString>(QString()));
    }

    // Absent and null values of the quiz's questions take their defaults.
    void detailDefaults_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("batchId");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("questions");

        QTest::newRow("empty object") << json("{}") << 0 << ""
                                      << "" << 0;
        QTest::newRow("data null") << json("{'success':null,'data':null,'message':null}") << 0 << ""
                                   << "" << 0;
        // Null is accepted for each key inside data, questions included, which then gives a list
        // of size 0.
        QTest::newRow("every value null")
            << json("{'data':{'id':null,'quiz_title':null,'quiz_description':null,"
                    "'batch_id':null,'attempt':null,'time':null,'questions':null}}")
            << 0 << ""
            << "" << 0;
        // The second question is an empty object and still counts, hence 2 questions.
        QTest::newRow("full") << json("{'success':true,'data':{'id':102,'batch_id':'12','time':'1',"
                                      "'questions':[{'question':'Q','options':['a','b']},{}]}}")
                              << 102 << "12"
                              << "1" << 2;
    }
    void detailDefaults() {
        QFETCH(QByteArray, body);
        QFETCH(int, id);
        QFETCH(QString, batchId);
        QFETCH(QString, time);
        QFETCH(int, questions);
        const QuizDetail d = QuizDetail::fromJson(QJsonDocument::fromJson(body).object());
        QCOMPARE(d.data.id, id);
        QCOMPARE(d.data.batchId, batchId);
        QCOMPARE(d.data.time, time);
        QCOMPARE(d.data.questions.size(), questions);
    }

    // A question whose values are null keeps its place in the list instead of being skipped.
    void questionWithoutValuesIsEmpty() {
        const QuizDetail d = QuizDetail::fromJson(
            parse("{'data':{'questions':[{'question':null,'options':null}]}}"));
        QCOMPARE(d.data.questions.first().question, QString());
        QVERIFY(d.data.questions.first().options.isEmpty());
    }

    // Seven options go in and seven come out: numbers and booleans turn into their text, null into
    // the word null, and objects and arrays into compact JSON, so no option shifts position.
    void optionsBecomeText() {
        const QuizDetail d = QuizDetail::fromJson(
            parse("{'data':{'questions':[{'options':['x',3,2.5,true,null,{'a':1},[1]]}]}}"));
        QCOMPARE(d.data.questions.first().options,
                 QStringList({"x", "3", "2.5", "true", "null", "{\"a\":1}", "[1]"}));
    }

    // Lenient is not loose: a value of another type still fails.
    void detailRefusesOtherTypes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // Text that looks like a number is not converted: '102' is refused where 102 is read.
        QTest::newRow("id text") << json("{'data':{'id':'102'}}")
                                 << "expected an integer at data.id";
        QTest::newRow("time number")
            << json("{'data':{'time':1}}") << "expected a string at data.time";
        QTest::newRow("title number")
            << json("{'data':{'quiz_title':1}}") << "expected a string at data.quiz_title";
        QTest::newRow("attempt text")
            << json("{'data':{'attempt':'1'}}") << "expected an integer at data.attempt";
        QTest::newRow("questions object")
            << json("{'data':{'questions':{}}}") << "expected an array at data.questions";
        // Null may stand for the whole questions list but not for an entry in it.
        QTest::newRow("question null")
            << json("{'data':{'questions':[null]}}") << "expected an object at data.questions.0";
        QTest::newRow("options text") << json("{'data':{'questions':[{'options':'a'}]}}")
                                      << "expected an array at data.questions.0.options";
        // Data may be null or absent, yet an array in its place is refused.
        QTest::newRow("data array") << json("{'data':[]}") << "expected an object at data";
        QTest::newRow("success text")
            << json("{'success':'yes'}") << "expected a boolean at success";
    }
    void detailRefusesOtherTypes() {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        try {
            QuizDetail::fromJson(QJsonDocument::fromJson(body).object());
            // Each row here must throw; without this line a body that parsed would pass unnoticed.
            QFAIL("parsed");
        } catch (const JsonError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the definition it needs.
QEMI_TEST_MAIN(TestQuizRecords)
#include "test_quiz_records.moc"
