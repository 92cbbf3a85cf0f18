#include "AccountSavesService.h"

#include <httplib.h>

namespace bakery {
namespace {

PostedForm FormOf(const httplib::Request& request) {
    PostedForm form;
    form.caller = request.remote_addr;
    for (const auto& [name, value] : request.params) form.fields.emplace_back(name, value);
    // The upload comes as multipart/form-data: the file as it is, beside the fields.
    for (const auto& [name, part] : request.files) form.fields.emplace_back(name, part.content);
    return form;
}

void Send(const ServiceAnswer& answer, httplib::Response& response) {
    response.status = answer.status;
    response.set_content(answer.body, answer.status == 200 && !answer.body.empty() && answer.body[0] == '{'
                                          ? "application/json"
                                          : "text/plain");
}

} // namespace

void AccountSavesService::Register(httplib::Server& server) {
    server.Post(R"(/+AccountScripts/saveUpload\.php)", [this](const httplib::Request& q, httplib::Response& r) {
        Send(saves_.Upload(FormOf(q)), r);
    });
    server.Post(R"(/+AccountScripts/saveList\.php)", [this](const httplib::Request& q, httplib::Response& r) {
        Send(saves_.List(FormOf(q)), r);
    });
    server.Post(R"(/+AccountScripts/saveDownload\.php)", [this](const httplib::Request& q, httplib::Response& r) {
        Send(saves_.Download(FormOf(q)), r);
    });
}

} // namespace bakery
