<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error! Unable to locate %1. If you wish to start Skedo as a service using the %2 command line option, you will need to re-install Skedo to correct this error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error! Unable to locate %1. If you wish to use the -restart command line option, you will need to re-install Skedo to correct this error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailsText</name>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily - Excluding </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>st</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Day of The Month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly - Last Day of The Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hourly - Once Every Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hourly - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute - Once Every Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute - Every </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Stop Task</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditorAccessibility</name>
    <message>
        <source>Scheduled Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day of Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every how many hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every how many minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description or Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files that must exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Arguments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop after how many hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop after how many minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute task on remote machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer Name of Remote Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch email message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch email addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completion email message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completion email addresses</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrequencyRules</name>
    <message>
        <source>Month End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since you selected the weekly option, you must select the day of the week you want to execute your task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since you selected the daily option, you must select the days of the week you want to execute your task.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GridText</name>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hourly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Task On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Machine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InformationSwitches</name>
    <message>
        <source>Skedo, a desktop task scheduler.

Switches (compared as written; any other text is an ordinary start):
  -m          started at logon: start minimised to the notification area
  -start      start Skedo as its user service when that is installed and stopped
  -stop       stop the running copy or the user service
  -restart    restart the running copy or the user service

Files are kept in $SKEDO_DIR when set, else in $XDG_DATA_HOME/skedo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>In order for you to execute task number %1 you must first activate the task. To activate the task, right mouse click the task you wish to execute and then from the menu, select &apos;Enable Task&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute task number %1 now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 is already running! Do you wish to run another instance of the same task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 is currently running on %2! Do you wish to run stop this process?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 is currently running! Do you wish to run stop this process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoteCheck</name>
    <message>
        <source>%1 cannot find %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please verify the correct file name was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validing remote task. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Ostrel must have access to the task you are scheduling from the machine Ostrel is installed on. For example, if the task you wish to schedule is /tmp/test, then test must reside in the /tmp directory located on the machine Ostrel is installed on. If the task is located on the network, then Ostrel must have access to the program or task located on the network and if Ostrel is running as a system service, the user that the Service is running under must have access to the program on the network. Also, when running as a service, you cannot use shares mounted only in your desktop session. You must specify the full path to the executable (e.g. /mnt/my_network/apps/my_program).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please verify remote task and then try again. If you are running Ostrel as a service, you might need to change the &quot;User=&quot; value of the ostrel.service unit. To open the ostrel.service unit, run  &quot;sudo systemctl edit ostrel.service&quot; in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to connect to %1. In order to execute tasks on a remote machine, Ostrel must be installed and running on that remote machine. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to connect to %1. In order to execute tasks on a remote machine, you will need to install Ostrel on each machine you wish to execute remote tasks on. For example, if you have a program called &quot;My Program&quot; and it is located in the my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer named my_remote_machine.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Shutdown</name>
    <message>
        <source>Exit Skedo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to exit? In order for your scheduled tasks to execute, Skedo must be running. If you minimize Skedo, Skedo will reside as an Icon in your system tray and will still be able to execute your scheduled tasks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while service is being stopped...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskFile</name>
    <message>
        <source>%1 could not be kept before its replacement (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has been kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate the sktab.dat file. This file contains the details of your scheduled tasks and it is therefore required by Skedo. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to continue loading Skedo? If you select the YES button below, you will need to re-enter all your tasks on the scheduler. If you select the NO button, Skedo will end. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to restore a back-up copy of the sktab.dat file? If you select the NO button below, you will need to re-enter all your tasks on the scheduler.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Not Found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file needs to reside in the data folder %1. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Skedo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup copy of sktab.dat is invalid. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sktab.dat file is invalid. This file contains the details of your scheduled tasks and it is therefore required by Skedo. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid File!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sktab.dat file is invalid. </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskOperations</name>
    <message>
        <source>Unable to add task! Skedo can schedule a maximum of %1 tasks. To add an additional task, you can delete one or more existing tasks that are less critical.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete task number %1? If you wish to delete a different task, place your mouse over the task you wish to delete on the task grid and then press the delete key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task Number %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to disable task number %1? If you select yes, the task will not execute until you reactivate the task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 has been set to inactive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 has been set to active.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestEmail</name>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. You can do this by selecting &quot;Email Server Settings&quot; under the &quot;Options&quot; menu on the main form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter in destination email address for test email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a test email from Skedo! Please do not reply to this email message. If you have received this email, you will be able to receive auto-emails from Skedo!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A test message has been sent. Please open your default email viewer to see if you have received the test email message.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UiCommands</name>
    <message>
        <source>You currently do not have any scheduled tasks. Do you wish to schedule a task now?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewLog</name>
    <message>
        <source>Enable to locate %1. Please verify that this file exists then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Exit Skedo (stop service)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Skedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skedo! (right mouse click to maximize)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo</name>
    <message>
        <source>Skedo - Task %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended with exit code %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended by signal %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not execute on %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> was not written by Skedo, or it was changed since. Do you want Skedo to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> was not written by Skedo, or it was changed since. Do you want Skedo to delete it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Error! Unable to locate </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. If you wish to install Skedo as a service, you will need to re-install Skedo to correct this error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error while trying to install the system service. Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Please report this error to support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skedo is already running as a service. To manually verify Skedo is running as a service, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while service is being installed...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service failed to install properly. Please verify service is not already installed by </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Also, please verify that you have administrator rights to install a service to this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service starts when you log on. To have it start with the computer, before anyone logs on, turn lingering on for your account by running &quot;loginctl enable-linger&quot; in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Skedo Service?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to uninstall the Skedo service? If you select yes, Skedo will NOT run unless you manually start Skedo and remain logged on to an account with appropriate privileges.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalling Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while service is being uninstalled...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service has been successfully uninstalled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service failed to uninstall. Please verify service has not already been uninstalled by </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Also, please verify that you have administrator rights to uninstall a service from this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>running &quot;systemctl --user status skedo&quot; in a terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Skedo as a Service?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are about to install the Skedo service. This will allow Skedo to start automatically when you turn on your computer and will allow Skedo to run without having to be logged into any account on your system. The Skedo service uses the local LocalSystem account. However, to install the service, you must have administrator rights. Do you wish to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You currently have Skedo installed as a system service that automatically starts when your computer starts. If you wish Skedo to not start when your computer starts, uninstall the service and then uncheck the &quot;Launch Skedo When Computer Starts&quot; menu option.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service has been installed, but has failed to start in a timely manner. Please try starting the Skedo service manually by running &quot;systemctl --user start skedo&quot; in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service has been installed, but has failed to stop in a timely manner. Please try stopping the Skedo service manually by running &quot;systemctl --user stop skedo&quot; in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: exit code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: ended by signal %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped by its limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped by the user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: did not execute on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended, how is not known</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::DocumentViewer</name>
    <message>
        <source>Document text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - Skedo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::RecentRunsBox</name>
    <message>
        <source>Recent runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output captured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No runs recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View Output</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::RestartJob</name>
    <message>
        <source>Please wait while Skedo restarts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while Skedo starts...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::TaskEditor</name>
    <message>
        <source>Choose the program to schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your settings have been saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to save your settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task To Schedule (e.g. /usr/local/bin/test)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. Would you like to configure Skedo now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> settings have been saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheduled Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proper syntax for the &quot;to email&quot; address would be someone@example.com (e.g. jane.doe@example.org). If you want to send the message to multiple email addresses, separate each email address by a space and NOT a semicolon. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>field cannot be blank. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>task is started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reminder message is displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>task is complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid start date. Start date cannot be prior to current day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid start time. Start time cannot be in the past.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since you have selected &quot;Execute If File Exists&quot;, you must enter in the FULL PATH the to the file(s) that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one file that must exist, separate each file by a space. If you do not wish to utilize this option, select the CANCEL button below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line arguments cannot be blank. Since you have selected &quot;Task Command Line Arguments&quot;, please enter in the arguments you wish to use. If you do not wish to utilize this option, select the CANCEL button below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Subject&quot; field cannot be blank. Please select the RETRY button below to enter in a subject for the auto-email or select the CANCEL button to NOT send an email message when the reminder message is displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Address&quot; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;To Email Address&quot; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions/Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day of Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip Dates Contained in Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description or Comments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Your Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions (check all that apply)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Separate multiple files by a space.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Separate multiple arguments by a space.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task From Running After:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you wish to execute your task on a remote machine that Ostrel is running on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer Name of Remote Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute task on remote machine. This option requires that the</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add-on be running on the host machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Email When Task is Launched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Email Address: (separate multiple addresses by a space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Email When Task is Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Reminder Only If File(s) Exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to verify a file exists prior to executing the scheduled task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Reminder. Select this option if you wish to have Skedo email the reminder message to one or more specified email addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task has started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to email the reminder message to one or more specified email addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the text of the email message that you want to be sent after the task completes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the subject of the email reminder here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Email Only. Select this option if you wish to disable the popup reminder. You will, however, still receive the reminder via email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Remind Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Remind Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute reminder message only once (i.e. remove reminder from Skedo after message has been displayed).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description or Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is currently running. To save your settings, you must wait for the task to complete. Please note, you can manually stop the task by right mouse clicking the task on the main task grid and then selecting the &quot;Stop Task&quot; option from the popup menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save your settings. &quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot; is not one of your scheduled tasks. Please select a task from the list and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::TaskGridView</name>
    <message>
        <source>Scheduled tasks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::WizardPage</name>
    <message>
        <source>&lt; Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to exit the New Task Wizard?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizConditions</name>
    <message>
        <source>Task Wizard - Conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions (check all that apply)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you checked &quot;Execute Task If a File Exists&quot;, then enter in the full path to the file that needs to exist here (e.g. /tmp/todaysfile.txt). Separate multiple files by a single space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full path to file(s) that must exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full path to file(s) that must exist. Separate multiple files by a single space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you checked &quot;Task Command Line Arguments&quot;, then enter in each argument to the program that is being executed. Separate multiple arguments by a single space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Separate multiple arguments by a single space.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to verify a file exists prior to executing the scheduled task.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send command line arguments to the task or program that is being executed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to stop the scheduled task after it has been running for a specified number of hours or minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Reminder Only If File(s) Exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since you have selected &quot;Execute If File Exists&quot;, you must enter in the FULL PATH the to the file(s) that must exist in order for the task to execute (e.g. /tmp/todaysfile.txt). If there is more than one file that must exist, separate each file by a space. If you do not wish to utilize this option, select the CANCEL button below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command line arguments cannot be blank. Since you have selected &quot;Task Command Line Arguments&quot;, please enter in the arguments you wish to use. If you do not wish to utilize this option, select the CANCEL button below</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizEmailOptions</name>
    <message>
        <source>Task Wizard - Email Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter email address. If you want to send the email message to multiple email addresses, then separate each email address by a space (e.g. jane.doe@example.org john.doe@example.org)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the text of the email message that you want to be sent after the task completes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Email When Task is Launched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Email Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate multiple email addresses by a single space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Email When Task is Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task is complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to send an email when the task has started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Reminder. Select this option if you wish to have Skedo email the reminder message to one or more specified email addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you want Skedo to email the reminder message to one or more specified email addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the subject of the email reminder here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Email Address: (separate multiple addresses by a space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate your email server. In order for Skedo to send an email, you must first configure Skedo to your email server. Would you like to configure Skedo now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the task is started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Subject&quot; field cannot be blank. Please select the RETRY button below to enter in a subject for the auto-email or select the CANCEL button to NOT send an email message when the reminder message is displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>task is started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reminder message is displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Address&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address or select the CANCEL button to NOT send an email message when the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;Email Message&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email message or select the CANCEL button to NOT send an email message when the task is complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &quot;To Email Address&quot; field cannot be blank. Please select the RETRY button below to enter in a valid email address or select the CANCEL button to NOT send an email message when the task is complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>task is complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your new task has successfully been added to Skedo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardFreq</name>
    <message>
        <source>Task Wizard - Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date and Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the next start date you want the task to execute on. Note this date CANNOT be in the past.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the next start time you want the task to execute on. Note if the start date is today&apos;s date, the start time CANNOT be less than the current time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next StartTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every minute(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day of Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip Dates Contained in Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute reminder message only once (i.e. remove reminder from Skedo after message has been displayed).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid start date. Start date cannot be prior to current day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid start time. Start date and time cannot be in the past.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardMain</name>
    <message>
        <source>Task Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to the new task wizard. This wizard will walk you through the process of adding a new task to Skedo. Please select the type of task you would like to schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automated Reminder Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program (e.g. a program or a shell script)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. This program is required is order to schedule an automated reminder message. To correct this problem, please re-install Skedo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::dlgTaskWizardTaskLocation</name>
    <message>
        <source>Task Wizard - Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter in the full path to the task or program you wish to schedule (e.g. /usr/local/bin/myprogram).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the task you want to schedule here. The task must be a valid executable such as a shell script or a program file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check this box if you wish to execute your task on a remote machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute task on remote machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ostrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute task on remote machine. This option requires that the</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add-on be running on the host machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description or Comments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing the task priority of a process can make it run faster or slower (depending on whether you raise or lower the priority).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low System Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task field cannot be empty. Please enter in the full path to the program you wish to schedule from the remote machine (e.g. /usr/local/bin/myprogram).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Skedo has no network machine browser, so a remote machine cannot be chosen. The task will run on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the program to schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validing remote task. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task field cannot be empty. Please enter in the full path to the program you wish to schedule (e.g. /usr/local/bin/myprogram)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Please enter the full path to the program you wish to schedule (e.g. /usr/local/bin/myprogram)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is an invalid path. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please verify you typed in the correct path to the task you wish to schedule and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder field cannot be empty. Please enter in a message that you would like to be reminded of.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmDownloadOT</name>
    <message>
        <source>Download Ostrel?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In order to execute tasks on a remote machine, you will need to install Ostrel on each machine you wish to execute remote tasks on. For example, if you have a program called &quot;My Program&quot; and it is located in the my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer named my_remote_machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once Ostrel is installed, it will &quot;listen&quot; for instructions from Skedo to execute tasks locally on the machine Ostrel is installed on by using the CPU of that machine and not the machine Skedo is installed on. By installing Ostrel on several machines, you are able to distribute the processing of multiple tasks across multiple machines and are only required to have one install of Skedo that sends instructions to the remote machines that have Ostrel installed on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can download the Ostrel add-on from </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to download Ostrel now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ostrel download page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to download Ostrel now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable To Connect To </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmEmailSettings</name>
    <message>
        <source>My SMTP Server requires authentication (i.e. user ID and password)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error occurred while trying to process the email.dat file. Your email settings have been reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter in the name of your outgoing email server. Please note in order for Skedo to send an email, you must be connected to your email server at the time the task is executed AND your email server MUST support SMTP. If you are using Skedo on a machine that requires you be connected to the internet (e.g. American Online), please make you are connected to the internet at the time your task is scheduled if you want Skedo to be able to send emails.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMTP Server Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your SMTP User ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your SMTP Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Server Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server name field cannot be blank. Please enter in a valid SMTP server name or click the cancel button to exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter in a valid user ID for your SMTP server or uncheck the &apos;My SMTP Server requires authentication (i.e. user ID and password)&apos; checkbox if your server does not require a user ID and password to send outgoing email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid User Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter in a valid password for your SMTP server or uncheck the &apos;My SMTP Server requires authentication (i.e. user ID and password)&apos; checkbox if your server does not require a user id and password to send outgoing email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Test Email?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to send a test email using this email server?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Email Configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmMain</name>
    <message>
        <source>Skedo 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks - Right mouse click task below for additional options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skedo 2.0 - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks - To add a task, click the &apos;Add Task&apos; button below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No task selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No task selected. To edit an item, please place your mouse over the task you want to edit and then double click that task with your mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No task selected. To delete a task, place your mouse cursor over the task you wish to delete on the task grid and then press the delete key on your keyboard. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Skedo service has been successfully installed and is currently running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks - To add a task, select &apos;New Task&apos; under the &apos;File&apos; menu above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Task Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Log File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;dit Holiday File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Email Server Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send Test Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Skedo When Computer Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Warning Message On Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify On The Desktop When A Task Fails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Skedo as a system service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall Skedo system service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help on Skedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Skedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Task Number %1 Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Task Number %1 Now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Task Number %1 Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Task Number %1 From Skedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Task Number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Task Number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task Number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task number %1 is currently running. To edit this task, you must wait for the task to complete. Please note, you can manually stop the task by right mouse clicking the task on the main task grid and then selecting the &quot;Stop Task&quot; option from the popup menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to locate the help file %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Skedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Skedo&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;A desktop task scheduler for Linux.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmNetworkMachines</name>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available Hosts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer &amp;name or address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the name or address of a machine that the search does not list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching network...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In order to execute tasks on a remote machine Skedo must have access to that machine and there are currently no other computers on your network that are accessible from this machine. Please verify that you are connected to your network and that you have the appropriate system privileges to view the other computers on your network and that those computers are connected to the network.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No host selected. Please select a valid host or press the &quot;Cancel&quot; button if you do not wish to schedule this task remotely.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmRunOutput</name>
    <message>
        <source>Output of task %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the output...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output of this run is no longer kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run printed more than is kept: the first %1 bytes were dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run printed nothing.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::frmShowDetails</name>
    <message>
        <source>Task Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task On:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Start Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip Holidays:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Execute Task Only If File(s) Exist:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Line Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Task After:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email The Following Message After Task Is Launched:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliver To Email Address For Above Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email The Following Message After Task Has Finished:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Machine - Machine Skedo is currently installed on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Remote Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None Provided</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Files Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Arguments Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Email Message Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Email Addresses Specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None: the rule gives no start from the stored one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skedo::holidayFRM</name>
    <message>
        <source>Holiday Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holidays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date (mm/dd/yyyy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holiday Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: its date must be a real date written as mm/dd/yyyy. Please correct the date and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The holiday &quot;%1&quot; cannot be saved: a description cannot contain &quot;-!-&quot; or a line break. Please change the description and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The description field cannot be blank. Please enter in a valid description and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your holiday settings could not be saved to %1. Please make sure that the folder can be written to and then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your holiday settings have been saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to save your changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
