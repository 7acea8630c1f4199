#!/usr/bin/python3
# A local FTP server for the FTP tests: serves ROOT on 127.0.0.1 to the user
# "tester" with the password "secret", writes the port it took to STATE/port,
# and ends when STATE/stop appears or after two minutes, whichever comes first,
# removing STATE with everything in it.
import os
import shutil
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, state = sys.argv[1], sys.argv[2]
# Nothing may hold the test runner's output once the test is over.
devnull = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(devnull, fd)

authorizer = DummyAuthorizer()
authorizer.add_user("tester", "secret", root, perm="elradfmw")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0  # refused logins answer at once
server = FTPServer(("127.0.0.1", 0), FTPHandler)

port_file = os.path.join(state, "port")
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.socket.getsockname()[1]))
os.rename(port_file + ".tmp", port_file)

deadline = time.time() + 120
while time.time() < deadline and not os.path.exists(os.path.join(state, "stop")):
    server.serve_forever(timeout=0.2, blocking=False)
server.close_all()
shutil.rmtree(state, ignore_errors=True)
